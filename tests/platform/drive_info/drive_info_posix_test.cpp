/*
 * Checks how mount-table text becomes a list of fixed drives, from single decoding steps up to the
 * whole list. The string functions are tested on literals. PosixDriveInfo then runs over a fixture
 * tree of files while TableProbe answers from maps what would otherwise be asked of the live
 * system, so the tree and the maps must describe the same machine. The last test runs
 * PosixDriveInfo on the real host and compares it with df, so its outcome depends on the disks
 * mounted there.
 */
#include "platform/drive_info/drive_info_posix.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace profiler {
namespace {

TEST(UnescapeMountField, UndoesTheKernelsOctalEscapes) {
  struct Case {
    std::string field, text;
  };
  // An escape is a backslash and three octal digits: \040 is 4 * 8 = 32, a blank, and \134 is 64 +
  // 24 + 4 = 92, the backslash itself.
  const Case cases[] = {
      {"/srv/my\\040data", "/srv/my data"}, {"/a\\011b\\012c\\134d", "/a\tb\nc\\d"},
      {"/trailing\\04", "/trailing\\04"},  // cut short: kept as it stands
      {"/not\\999octal", "/not\\999octal"}, {"/", "/"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, since all cases share one EXPECT line.
    SCOPED_TRACE(c.field);
    EXPECT_EQ(unescapeMountField(c.field), c.text);
  }
}

TEST(UnescapeUdevName, UndoesHexEscapes) {
  struct Case {
    std::string name, text;
  };
  // Here an escape is \x and two hex digits: \x2f is 2 * 16 + 15 = 47, the slash, which a file
  // name cannot hold. Without two valid digits the text stays unchanged.
  const Case cases[] = {
      {"My\\x20Data", "My Data"},
      {"a\\x2fb", "a/b"},
      {"odd\\xZZ", "odd\\xZZ"},
      {"end\\x2", "end\\x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unescapeUdevName(c.name), c.text);
  }
}

TEST(ParseMountInfo, ReadsRootMountPointTypeAndSourceAroundOptionalFields) {
  // The optional fields between the options and the dash vary in number: two in the first line,
  // none in the second. The type and source must therefore be found from the dash, not by a fixed
  // position. The line without a dash and the one with nothing after it are dropped, and the last
  // line counts although no newline ends it, so five lines give three entries.
  const std::string content =
      "27 1 254:0 / / rw,relatime shared:1 master:2 - ext4 /dev/vda rw\n"
      "30 22 0:35 /@home /home rw - btrfs /dev/vdb rw,subvol=/@home\n"
      "bad line without a dash\n"
      "31 22 0:35 / /cut rw -\n"
      "32 22 254:33 / /srv/my\\040data rw - ext4 /dev/vdc1 rw";
  auto entries = parseMountInfo(content);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].mountPoint, "/");
  EXPECT_EQ(entries[0].fsType, "ext4");
  EXPECT_EQ(entries[0].source, "/dev/vda");
  EXPECT_EQ(entries[1].root, "/@home");
  EXPECT_EQ(entries[1].source, "/dev/vdb");
  // The parser has already undone the escapes, so callers can use the path as it is.
  EXPECT_EQ(entries[2].mountPoint, "/srv/my data");
}

// The facts of the Docker desktop in drives-docker, as stat, statvfs and the label ioctl give them.
class TableProbe final : public MountProbe {
 public:
  std::optional<DeviceNumber> blockDevice(const std::string& source) override {
    auto it = devices.find(source);
    if (it == devices.end()) return std::nullopt;
    return it->second;
  }
  // A path counts as a directory unless it is listed in files, so only bind-mounted files need an
  // entry.
  bool isDirectory(const std::string& mountPoint) override { return !files.count(mountPoint); }
  // No entry and an empty label are different answers. /srv/my data has no entry, and its label is
  // expected from by-label; /home answers with an empty string, and its expected label is empty.
  std::optional<std::string> fileSystemLabel(const std::string& mountPoint) override {
    auto it = labels.find(mountPoint);
    if (it == labels.end()) return std::nullopt;
    return it->second;
  }
  // /data has no entry: a drive whose space is unknown must still be listed, with both sizes
  // unset.
  std::optional<Space> space(const std::string& mountPoint) override {
    auto it = spaces.find(mountPoint);
    if (it == spaces.end()) return std::nullopt;
    return it->second;
  }

  // Each whole vd disk takes 16 minor numbers, so vdb is 16, vdc1 is 2 * 16 + 1 = 33 and vdd is
  // 48.
  std::map<std::string, DeviceNumber> devices = {
      {"/dev/vda1", {254, 1}},  {"/dev/vdb", {254, 16}},         {"/dev/vdc1", {254, 33}},
      {"/dev/vdd", {254, 48}},  {"/dev/loop0", {7, 0}},          {"/dev/loop1", {7, 1}},
      {"/dev/zram0", {252, 0}}, {"/dev/sda1", {8, 1}},           {"/dev/mapper/vg-data", {253, 0}},
      {"/dev/sr0", {11, 0}},    {"/dev/mapper/image", {253, 1}},
  };
  std::set<std::string> files = {"/etc/hostname", "/etc/hosts"};
  std::map<std::string, std::string> labels = {{"/", "rootfs"}, {"/home", ""}};
  // Total comes first, then free. A shift by 30 counts in GiB, by 40 in TiB and by 20 in MiB; ull
  // keeps 80 << 30 from overflowing an int.
  std::map<std::string, Space> spaces = {
      {"/", {80ull << 30, 20ull << 30}},
      {"/home", {1ull << 40, 500ull << 30}},
      {"/mnt/snap", {1ull << 40, 500ull << 30}},
      {"/srv/my data", {100ull << 20, 50ull << 20}},
  };
};

TEST(PosixDriveInfo, ListsTheFixedDisksOfADockerDesktop) {
  PosixDriveInfo info(FileRoot::fixture(PROFILER_FIXTURES "/linux/drives-docker"),
                      std::make_unique<TableProbe>());
  auto drives = info.fixedDrives();
  ASSERT_TRUE(drives.ok()) << drives.error().message;
  struct Row {
    std::string place, label;
    // Optional, so that an unknown size is not mistaken for zero.
    std::optional<std::uint64_t> total, free;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  for (const auto& d : *drives) rows.push_back({d.place, d.volumeName, d.totalSize, d.freeSpace});
  // Left out: pseudo, network and overlay mounts, the snap, the loop image, zram, the USB stick,
  // the DVD, an encrypted volume inside the loop image, the bind-mounted files, /var/www (a bind of
  // "/") and /mnt/snap (the same btrfs as /home). /data sits on LVM over a fixed disk; its label
  // comes from by-label through the mapper link, as does that of the mount point with a blank.
  const std::vector<Row> expected = {
      {"/", "rootfs", 80ull << 30, 20ull << 30},
      {"/data", "data", std::nullopt, std::nullopt},
      {"/home", "", 1ull << 40, 500ull << 30},
      {"/srv/my data", "My Data", 100ull << 20, 50ull << 20},
  };
  // Rows are compared by index, so the order by path is part of what is tested, and the counts
  // must match before indexing.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].place);
    EXPECT_EQ(rows[i].place, expected[i].place);
    EXPECT_EQ(rows[i].label, expected[i].label);
    EXPECT_EQ(rows[i].total, expected[i].total);
    EXPECT_EQ(rows[i].free, expected[i].free);
  }
}

// An absent table must not pass for a machine without fixed disks. The fixture is shared with the
// firmware tests; giving it a mount table would break this one.
TEST(PosixDriveInfo, NoMountTableIsAFailure) {
  PosixDriveInfo info(FileRoot::fixture(PROFILER_FIXTURES "/linux/no-dmi"),
                      std::make_unique<TableProbe>());
  EXPECT_FALSE(info.fixedDrives().ok());
}

// The live list has the shape df shows: the same local disk mounts with the same sizes.
TEST(PosixDriveInfoLive, AgreesWithDf) {
  // -B1 gives sizes in bytes, so totals can be compared exactly. The target is the last column
  // because it may contain blanks.
  FILE* df =
      ::popen("df -l -x tmpfs -x devtmpfs -B1 --output=source,size,avail,target 2>/dev/null", "r");
  ASSERT_NE(df, nullptr);
  struct DfRow {
    std::string source;
    std::uint64_t size = 0, avail = 0;
  };
  std::map<std::string, DfRow> byTarget;
  std::array<char, 4096> line;
  bool header = true;
  while (std::fgets(line.data(), line.size(), df) != nullptr) {
    if (header) {
      header = false;
      continue;
    }
    std::istringstream in(line.data());
    DfRow row;
    std::string target;
    in >> row.source >> row.size >> row.avail;
    // Skips the padding, then takes the rest of the line, so a mount point with blanks stays
    // whole.
    std::getline(in >> std::ws, target);
    while (!target.empty() && target.back() == '\n') target.pop_back();
    byTarget[target] = row;
  }
  ::pclose(df);
  if (byTarget.empty()) GTEST_SKIP() << "df lists nothing";

  PosixDriveInfo info;
  auto drives = info.fixedDrives();
  ASSERT_TRUE(drives.ok()) << drives.error().message;
  std::set<std::string> places;
  // The check goes one way: each drive found must appear in df, but df may list mounts that are
  // not fixed disks.
  for (const auto& drive : *drives) {
    SCOPED_TRACE(drive.place);
    places.insert(drive.place);
    auto row = byTarget.find(drive.place);
    ASSERT_NE(row, byTarget.end()) << "not a local mount for df";
    // rfind with position 0 matches only at the start, which makes it a prefix test.
    EXPECT_EQ(row->second.source.rfind("/dev/", 0), 0u);
    ASSERT_TRUE(drive.totalSize && drive.freeSpace);
    EXPECT_EQ(*drive.totalSize, row->second.size);
    EXPECT_LE(*drive.freeSpace, *drive.totalSize);
    // Free space moves while other programs write; it stays near df's figure.
    double gap = static_cast<double>(*drive.freeSpace) - static_cast<double>(row->second.avail);
    // The margin is 5% of the total, not of the free space: 5 GiB on a 100 GiB disk. The gap is
    // taken in double because an unsigned difference would wrap when the free space has shrunk.
    EXPECT_LT(std::abs(gap), 0.05 * static_cast<double>(*drive.totalSize));
  }
  // In a container the root may be an overlay with no /dev/ source, and then nothing is asked of
  // it. Testing count first keeps operator[] from adding an empty row.
  if (byTarget.count("/") && byTarget["/"].source.rfind("/dev/", 0) == 0) {
    ASSERT_FALSE(drives->empty());
    EXPECT_EQ(drives->front().place, "/");
  }
}

}  // namespace
}  // namespace profiler
