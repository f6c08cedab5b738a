/*
 * Checks how files are read below a root folder: what a whole-file read returns or refuses, how
 * paths are joined to the root, and that a fixture stands in for the host's own files. The fixture
 * tests write a tree into a temporary folder and read it back, while the live test reads /proc and
 * /sys of the running machine. Reads that might block, or that need reduced rights, run on a
 * thread of their own.
 */
#include "platform/linux/file_root.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "support/temp_folder.h"

namespace profiler {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line reads or resizes it.
void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class FileRootTest : public ::testing::Test {
 protected:
  test::TempFolder temp_{"profiler-file-root"};
  // Must stay declared after temp_, since members are initialised in the order of their
  // declaration and this one reads the other.
  fs::path folder_ = temp_.path();
};

TEST_F(FileRootTest, ReadsARegularFileWholeUpToItsLimitAndNothingElse) {
  const std::string bytes(40000, 'x');  // more than one read
  write(folder_ / "etc/big", bytes);
  write(folder_ / "etc/empty", "");
  fs::create_directories(folder_ / "etc/folder");
  // No one opens the pipe for writing, so a plain blocking open for reading would wait without
  // end.
  ASSERT_EQ(::mkfifo((folder_ / "etc/pipe").c_str(), 0600), 0);
  // A socket cannot be opened at all (ENXIO): it is still named for what it is.
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (folder_ / "etc/socket").string();
  // The path has to fit the fixed array with room for a closing zero, which the zeroed address
  // above supplies.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A sparse file that says it is far larger than the limit.
  write(folder_ / "etc/sparse", "");
  // 17 MiB by its size, with nothing written. Its row below allows 16 MiB, which is the 16777216
  // bytes in the expected message.
  fs::resize_file(folder_ / "etc/sparse", std::uintmax_t{17} << 20);
  const FileRoot root = FileRoot::fixture(folder_.string());

  struct Case {
    const char* name;
    const char* inside;
    std::size_t limit;
    bool ok;
    std::string content;      ///< when it reads
    // Rows that read successfully leave this at its default, and it is not looked at for them.
    ErrorKind kind;           ///< when it fails
    const char* reasonNames;  ///< a part of the failure's text
  };
  // The big file holds 40000 bytes: a limit of 40000 returns them all, while 39999 fails with a
  // message that names the limit. A path that goes through a file, not a folder, counts as not
  // found, just like a missing one.
  const Case cases[] = {
      {"exactly the limit", "etc/big", bytes.size(), true, bytes, {}, ""},
      {"one byte over the limit is an error, not a cut", "etc/big", bytes.size() - 1, false, "",
       ErrorKind::Failed, "larger than 39999 bytes"},
      {"an empty file", "etc/empty", 10, true, "", {}, ""},
      {"a missing file names its path", "etc/missing", 10, false, "", ErrorKind::NotFound,
       "etc/missing: No such file"},
      {"below a missing folder", "etc/missing/file", 10, false, "", ErrorKind::NotFound,
       "No such file"},
      {"below a file", "etc/empty/file", 10, false, "", ErrorKind::NotFound, "Not a directory"},
      {"a folder", "etc/folder", 10, false, "", ErrorKind::Failed, "is a folder"},
      {"a pipe without a writer, never waited on", "etc/pipe", 10, false, "", ErrorKind::Failed,
       "not a regular file"},
      {"a socket", "etc/socket", 10, false, "", ErrorKind::Failed,
       "etc/socket is not a regular file"},
      {"a file larger than the limit by its size", "etc/sparse", std::size_t{16} << 20, false, "",
       ErrorKind::Failed, "larger than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The read runs on another thread so that one that blocks is reported as a failure and does
    // not hang the whole run.
    auto reading = std::async(std::launch::async, [&] { return root.read(c.inside, c.limit); });
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the read is still waiting";
      // Opening the pipe for writing releases a reader stuck in its open, and closing it again
      // gives that reader the end of the file. Without this, reading.get() below would wait for
      // ever. O_NONBLOCK makes this open fail at once, not wait, when there is no reader.
      int writer = ::open(root.path(c.inside).c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    Expected<std::string> content = reading.get();
    ASSERT_EQ(content.ok(), c.ok) << (content ? "" : content.error().message);
    if (c.ok) {
      EXPECT_EQ(*content, c.content);
    } else {
      EXPECT_EQ(content.error().kind, c.kind);
      EXPECT_NE(content.error().message.find(c.reasonNames), std::string::npos)
          << content.error().message;
    }
  }
  ::close(socket);
}

/// Drops, for the calling thread alone, the two capabilities that let root read any file, so that
/// the file's own permissions decide as they do for any user (capabilities belong to a thread).
bool dropFileOverridesOfThisThread() {
  // A process id of 0 means the calling thread. This version of the interface passes the
  // capabilities as two 32-bit words, hence the array.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  // Both capabilities have numbers below 32, so their bits are in the first word. Only the
  // effective set changes; that is the set the kernel checks when a file is opened.
  data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  return ::syscall(SYS_capset, &header, data) == 0;
}

TEST_F(FileRootTest, AFileItsOwnerMayNotReadIsDenied) {
  write(folder_ / "secret", "x");
  fs::permissions(folder_ / "secret", fs::perms::none);
  auto readWithoutOverrides = [&]() -> Expected<std::string> {
    // A failed drop is reported as Failed, not Denied, so the test cannot pass on a read that
    // never took place.
    if (!dropFileOverridesOfThisThread()) return failure(ErrorKind::Failed, "capset failed");
    return FileRoot::fixture(folder_.string()).read("secret");
  };
  // On a thread of its own, so that the test's thread keeps what it had.
  Expected<std::string> content = std::async(std::launch::async, readWithoutOverrides).get();
  ASSERT_FALSE(content);
  EXPECT_EQ(content.error().kind, ErrorKind::Denied);
}

// Leading slashes of the inner path and a closing slash of the root collapse into one separator:
// "/t/m/" with "/etc/x" gives "/t/m/etc/x".
TEST(FileRoot, JoinsEveryPathBelowItsFolder) {
  struct Case {
    const char* name;
    FileRoot root;
    const char* inside;
    const char* expected;
  };
  const Case cases[] = {
      {"the live root, relative", FileRoot(), "proc/cpuinfo", "/proc/cpuinfo"},
      {"the live root, absolute", FileRoot(), "/proc/cpuinfo", "/proc/cpuinfo"},
      {"a fixture, relative", FileRoot::fixture("/t/m"), "proc/cpuinfo", "/t/m/proc/cpuinfo"},
      // An absolute path of the running system must land in the copy, never on the host.
      {"a fixture, absolute", FileRoot::fixture("/t/m"), "//dev/sda1", "/t/m/dev/sda1"},
      {"a fixture with a closing slash", FileRoot::fixture("/t/m/"), "/etc/x", "/t/m/etc/x"},
      {"a relative fixture", FileRoot::fixture("m"), "etc/x", "m/etc/x"},
      {"no folder at all is the live root's", FileRoot("", true), "etc/x", "/etc/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.root.path(c.inside), c.expected);
  }
  EXPECT_TRUE(FileRoot().liveSystem());
  EXPECT_FALSE(FileRoot::fixture("/t/m").liveSystem());
}

// The host has a file at this path too, so a read that missed the fixture would still succeed;
// only comparing the content shows the difference.
TEST_F(FileRootTest, AFixtureIsReadInPlaceOfTheHostsOwnFile) {
  write(folder_ / "proc/self/status", "Name:\tfixture\n");
  Expected<std::string> fixture = FileRoot::fixture(folder_.string()).read("/proc/self/status");
  ASSERT_TRUE(fixture.ok());
  EXPECT_EQ(*fixture, "Name:\tfixture\n");
}

TEST(FileRootLive, ReadsProcAndSysFilesToTheirEndWhateverSizeTheyClaim) {
  // /proc files claim 0 bytes and /sys attributes 4096: neither may cut or pad what is read.
  Expected<std::string> status = FileRoot().read("proc/self/status");
  ASSERT_TRUE(status.ok()) << status.error().message;
  // The first line, a later line and the last byte are checked, so a result that is cut short or
  // padded with zeros shows up.
  EXPECT_EQ(status->rfind("Name:", 0), 0u);
  EXPECT_EQ(status->back(), '\n');
  EXPECT_NE(status->find("\nPid:"), std::string::npos);
  Expected<std::string> online = FileRoot().read("sys/devices/system/cpu/online");
  // A system that does not offer this file skips the check.
  if (online) {
    EXPECT_EQ(online->back(), '\n') << *online;
  }
}

// Here the name is resolved against an open folder descriptor, not a path. The file has 10 bytes,
// so a limit of 5 must give an error and not its first five bytes.
TEST_F(FileRootTest, ReadsANameInAnOpenFolder) {
  write(folder_ / "1/stat", "1 (init) S");
  int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  // All three reads finish before the descriptor is closed and before anything is asserted, so a
  // failing assertion does not leave it open.
  Expected<std::string> stat = readWholeFileAt(folder, "1/stat", 100);
  Expected<std::string> tooLong = readWholeFileAt(folder, "1/stat", 5);
  Expected<std::string> missing = readWholeFileAt(folder, "2/stat", 100);
  ::close(folder);
  ASSERT_TRUE(stat.ok());
  EXPECT_EQ(*stat, "1 (init) S");
  EXPECT_FALSE(tooLong);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
}

}  // namespace
}  // namespace profiler
