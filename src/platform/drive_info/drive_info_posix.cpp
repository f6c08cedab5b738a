#include "platform/drive_info/drive_info_posix.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace profiler {
namespace {

// Read-only image file systems: their block devices are images or discs, not fixed disks.
constexpr std::array<std::string_view, 4> kImageFileSystems = {"squashfs", "iso9660", "udf",
                                                               "erofs"};

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Runs of blanks count as one separator, so no field is empty. The views point into the given line
// and are valid only as long as its text.
std::vector<std::string_view> splitBlanks(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) break;
    size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class LiveMountProbe final : public MountProbe {
 public:
  std::optional<DeviceNumber> blockDevice(const std::string& source) override {
    struct stat st;
    // stat follows symbolic links, so a source that is a link to a device node counts as that
    // device. st_rdev below is the number of the device the node stands for, not of the file
    // system holding the node.
    if (::stat(source.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return std::nullopt;
    return DeviceNumber{major(st.st_rdev), minor(st.st_rdev)};
  }
  bool isDirectory(const std::string& mountPoint) override {
    struct stat st;
    return ::stat(mountPoint.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  std::optional<std::string> fileSystemLabel(const std::string& mountPoint) override {
    int fd = ::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char label[FSLABEL_MAX + 1] = {};
    int result = ::ioctl(fd, FS_IOC_GETFSLABEL, label);
    ::close(fd);
    if (result != 0) return std::nullopt;  // ENOTTY: the file system has no such call
    // The buffer is zeroed and one byte longer than FSLABEL_MAX, and strnlen bounds the length, so
    // a label that fills all its bytes is still read correctly.
    return std::string(label, strnlen(label, FSLABEL_MAX));
  }
  std::optional<Space> space(const std::string& mountPoint) override {
    struct statvfs st;
    if (::statvfs(mountPoint.c_str(), &st) != 0) return std::nullopt;
    // statvfs counts blocks in units of f_frsize; f_bsize stands in when that is zero. With a unit
    // of 4096, 1000000 blocks make 4096000000 bytes, hence the 64-bit products.
    std::uint64_t unit = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    // f_bavail: what the user may still write, as Windows reports free space to a caller.
    return Space{std::uint64_t{st.f_blocks} * unit, std::uint64_t{st.f_bavail} * unit};
  }
};

enum class DiskKind { Fixed, Skipped };

// The device number of a "/" whose source is no device node ("/dev/root", a ZFS dataset): no
// block device has it, since major numbers are far smaller.
constexpr DeviceNumber kSourceWithoutDevice{~0u, ~0u};

bool isSystemRoot(const MountEntry& mount) { return mount.mountPoint == "/" && mount.root == "/"; }

// Whether `start` is `path` or a whole-folder start of it ("/home" of "/home/jane", not of
// "/homework").
bool folderStarts(std::string_view start, std::string_view path) {
  if (!path.starts_with(start)) return false;
  return path.size() == start.size() || start.ends_with('/') || path[start.size()] == '/';
}

// The disk a sysfs block device belongs to: a partition's parent, otherwise itself.
fs::path wholeDisk(const fs::path& device) {
  // A partition's sysfs folder holds a file named partition and lies inside its disk's folder:
  // .../sda/sda1 gives .../sda. The parent is taken from the path's text, so the path must already
  // be free of links.
  std::error_code error;
  if (fs::exists(device / "partition", error)) return device.parent_path();
  return device;
}

// Expects a resolved sysfs path. depth counts the layers of stacked devices, such as encryption on
// top of RAID, and bounds the recursion: from depth 8 on, the slaves are not followed and the
// removable flag decides.
DiskKind classifyDisk(const fs::path& device, int depth) {
  fs::path disk = wholeDisk(device);
  std::string name = disk.filename().string();
  // Images and snaps, RAM disks, optical drives.
  for (std::string_view prefix : {"loop", "zram", "ram", "sr"}) {
    if (startsWith(name, prefix)) return DiskKind::Skipped;
  }
  if (startsWith(name, "dm-") || startsWith(name, "md")) {
    // Device mapper and software RAID sit on real disks: fixed when all of them are.
    std::error_code error;
    bool anySlave = false;
    if (depth < 8) {
      for (const auto& slave : fs::directory_iterator(disk / "slaves", error)) {
        anySlave = true;
        fs::path target = fs::canonical(slave.path(), error);
        // One slave that is skipped or cannot be resolved is enough: a dm-0 built on sda1 and
        // loop0 is left out.
        if (error || classifyDisk(target, depth + 1) == DiskKind::Skipped) {
          return DiskKind::Skipped;
        }
      }
    }
    // With no slaves seen, the device falls through to the removable test like an ordinary disk.
    if (anySlave) return DiskKind::Fixed;
  }
  // A flag that cannot be read leaves the disk counted as fixed. Testing only the start of the
  // text makes a trailing newline harmless.
  auto removable = readWholeFile((disk / "removable").string());
  if (removable && startsWith(*removable, "1")) return DiskKind::Skipped;
  return DiskKind::Fixed;
}

std::string decimalText(unsigned value) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// Fallback for file systems that report no label themselves. The source and each by-label link are
// resolved, and a link that ends at the same path gives its name as the label. The result is empty
// when nothing matches or the folder cannot be listed.
std::string labelByLink(const FileRoot& root, const std::string& source) {
  std::error_code error;
  fs::path device = fs::weakly_canonical(root.path(source), error);
  if (error) return {};
  for (const auto& link : fs::directory_iterator(root.path("dev/disk/by-label"), error)) {
    // Separate from the outer code, so one link that cannot be resolved is passed over and the
    // search goes on.
    std::error_code linkError;
    fs::path target = fs::weakly_canonical(link.path(), linkError);
    if (!linkError && target == device) return unescapeUdevName(link.path().filename().string());
  }
  return {};
}

struct Candidate {
  MountEntry mount;
  DeviceNumber device;
};

// Whole-file-system mounts win over bind mounts and subvolumes, then the shorter mount point.
bool betterMount(const MountEntry& a, const MountEntry& b) {
  bool aWhole = a.root == "/", bWhole = b.root == "/";
  if (aWhole != bWhole) return aWhole;
  // Equal lengths give false, so the mount seen first stays: /data is not replaced by a later
  // /home of the same device.
  return a.mountPoint.size() < b.mountPoint.size();
}

using DiskKinds = std::map<std::pair<unsigned, unsigned>, DiskKind>;

// The kind of the disk behind a device, looked up in sysfs once per device. The system's own "/"
// without a device, and a device sysfs does not show, count as fixed.
DiskKind diskKindOf(const FileRoot& root, DeviceNumber device, DiskKinds& kinds) {
  const auto key = std::make_pair(device.major, device.minor);
  if (auto known = kinds.find(key); known != kinds.end()) return known->second;
  DiskKind kind = DiskKind::Fixed;
  if (device != kSourceWithoutDevice) {
    std::error_code error;
    fs::path sysDevice = fs::canonical(
        root.path("sys/dev/block/" + decimalText(device.major) + ":" + decimalText(device.minor)),
        error);
    if (!error) kind = classifyDisk(sysDevice, 0);
  }
  kinds.emplace(key, kind);
  return kind;
}

// The drive a chosen mount is: its place, its label and its space.
FixedDrive driveOf(const FileRoot& root, MountProbe& probe, const Candidate& chosen) {
  FixedDrive drive;
  drive.place = chosen.mount.mountPoint;
  if (auto label = probe.fileSystemLabel(chosen.mount.mountPoint)) {
    drive.volumeName = *label;
  } else {
    drive.volumeName = labelByLink(root, chosen.mount.source);
  }
  if (auto space = probe.space(chosen.mount.mountPoint)) {
    drive.totalSize = space->total;
    drive.freeSpace = space->available;
  }
  return drive;
}

}  // namespace

std::string unescapeMountField(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      char a = field[i + 1], b = field[i + 2], c = field[i + 3];
      // A first digit of at most 3 keeps the value within a byte: \377 is 3*64 + 7*8 + 7 = 255.
      // Anything that is not a full escape is copied as it stands, backslash included.
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        // For \040 this is 0*64 + 4*8 + 0 = 32, a blank.
        text.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
        i += 3;
        continue;
      }
    }
    text.push_back(field[i]);
  }
  return text;
}

std::string unescapeUdevName(std::string_view name) {
  std::string text;
  text.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
      int high = hexDigit(name[i + 2]), low = hexDigit(name[i + 3]);
      if (high >= 0 && low >= 0) {
        // For \x20 this is 2*16 + 0 = 32, a blank; with a bad hex digit the backslash is copied as
        // it stands.
        text.push_back(static_cast<char>(high * 16 + low));
        i += 3;
        continue;
      }
    }
    text.push_back(name[i]);
  }
  return text;
}

std::vector<MountEntry> parseMountInfo(std::string_view content) {
  std::vector<MountEntry> entries;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::vector<std::string_view> fields = splitBlanks(content.substr(pos, end - pos));
    pos = end + 1;
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    auto dash = std::find(fields.begin(), fields.end(), "-");
    // Six fields come before the optional ones, so the dash has index 6 or higher. The distance to
    // the end counts the dash itself: type and source must follow, while the super-options may be
    // absent.
    if (fields.size() < 6 || dash == fields.end() || dash - fields.begin() < 6 ||
        fields.end() - dash < 3) {
      continue;
    }
    // Unescaping waits until the line is split, because a blank restored earlier would cut a mount
    // point such as "/my\040disk" in two.
    entries.push_back({unescapeMountField(fields[3]), unescapeMountField(fields[4]),
                       unescapeMountField(*(dash + 1)), unescapeMountField(*(dash + 2))});
  }
  return entries;
}

std::string mountPointHolding(const std::vector<MountEntry>& mounts,
                              std::string_view absolutePath) {
  std::string_view best;
  for (const MountEntry& mount : mounts) {
    if (folderStarts(mount.mountPoint, absolutePath) && mount.mountPoint.size() >= best.size())
      best = mount.mountPoint;
  }
  return std::string(best.empty() ? "/" : best);
}

std::unique_ptr<MountProbe> makeLiveMountProbe() { return std::make_unique<LiveMountProbe>(); }

PosixDriveInfo::PosixDriveInfo() : PosixDriveInfo(FileRoot(), makeLiveMountProbe()) {}

PosixDriveInfo::PosixDriveInfo(FileRoot root, std::unique_ptr<MountProbe> probe)
    : root_(std::move(root)), probe_(std::move(probe)) {}

PosixDriveInfo::~PosixDriveInfo() = default;

Expected<std::vector<FixedDrive>> PosixDriveInfo::fixedDrives() {
  Expected<std::string> mountInfo = root_.read("proc/self/mountinfo");
  if (!mountInfo) return mountInfo.error();

  // Field 3 (major:minor) is not used: btrfs reports an anonymous device there.
  std::vector<Candidate> chosen;
  DiskKinds kinds;
  for (MountEntry& mount : parseMountInfo(*mountInfo)) {
    if (std::find(kImageFileSystems.begin(), kImageFileSystems.end(), mount.fsType) !=
        kImageFileSystems.end()) {
      continue;
    }
    // Pseudo and network file systems have no block device behind them; the system's own "/"
    // is its disk whatever it is mounted from.
    auto device = probe_->blockDevice(mount.source);
    if (!device && isSystemRoot(mount)) device = kSourceWithoutDevice;
    if (!device) continue;
    // Docker and others bind single files such as /etc/hosts.
    if (!probe_->isDirectory(mount.mountPoint)) continue;
    if (diskKindOf(root_, *device, kinds) == DiskKind::Skipped) continue;
    auto same = std::find_if(chosen.begin(), chosen.end(),
                             [&](const Candidate& c) { return c.device == *device; });
    if (same == chosen.end()) {
      chosen.push_back({std::move(mount), *device});
    } else if (betterMount(mount, same->mount)) {
      same->mount = std::move(mount);
    }
  }
  std::sort(chosen.begin(), chosen.end(), [](const Candidate& a, const Candidate& b) {
    return a.mount.mountPoint < b.mount.mountPoint;
  });

  std::vector<FixedDrive> drives;
  for (const Candidate& c : chosen) drives.push_back(driveOf(root_, *probe_, c));
  return drives;
}

Expected<FolderSpace> PosixDriveInfo::folderSpace(const std::string& folder) {
  // The folder as the kernel resolves it: ".", a link or ".." name the file system they lead to.
  // In a copied tree a folder is below its root; relative ones are taken from its "/".
  std::error_code error;
  fs::path inside = root_.liveSystem() ? fs::absolute(folder, error) : fs::path("/") / folder;
  if (!error) inside = fs::weakly_canonical(inside, error);
  if (error) return failure(ErrorKind::NotFound, folder + ": " + error.message());
  const std::string absolute = inside.lexically_normal().string();
  auto space = probe_->space(root_.liveSystem() ? absolute : root_.path(absolute));
  if (!space) return failure(ErrorKind::Failed, folder + ": its file system gives no sizes");
  FolderSpace found{absolute, space->total, space->available};
  if (Expected<std::string> mountInfo = root_.read("proc/self/mountinfo")) {
    found.place = mountPointHolding(parseMountInfo(*mountInfo), found.place);
  }
  return found;
}

}  // namespace profiler
