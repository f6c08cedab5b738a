#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_info/drive_info.h"
#include "platform/linux/file_root.h"

namespace profiler {

/// One line of /proc/<pid>/mountinfo, its octal escapes undone.
struct MountEntry {
  std::string root;  ///< the mounted folder within its file system ("/" for a whole one)
  std::string mountPoint;
  std::string fsType;
  std::string source;
};

/// The lines of a mountinfo text; malformed lines are left out.
std::vector<MountEntry> parseMountInfo(std::string_view content);

/// Undoes the kernel's octal escapes of blanks, tabs, newlines and backslashes ("\040" -> " ").
std::string unescapeMountField(std::string_view field);

/// Undoes udev's "\xHH" escapes in /dev/disk/by-label names.
std::string unescapeUdevName(std::string_view name);

struct DeviceNumber {
  unsigned major = 0;
  unsigned minor = 0;
  bool operator==(const DeviceNumber&) const = default;
};

/// The mount point that holds `absolutePath`: the longest one that is a whole-folder start of it.
std::string mountPointHolding(const std::vector<MountEntry>& mounts, std::string_view absolutePath);

/// The facts about a mount that only the running system gives: stat, statvfs and the file-system
/// label ioctl. Tests put a table behind it.
class MountProbe {
 public:
  virtual ~MountProbe() = default;
  /// The device number when `source` is a block device.
  virtual std::optional<DeviceNumber> blockDevice(const std::string& source) = 0;
  virtual bool isDirectory(const std::string& mountPoint) = 0;
  /// The label the file system reports (FS_IOC_GETFSLABEL); nothing where it has no such call.
  virtual std::optional<std::string> fileSystemLabel(const std::string& mountPoint) = 0;
  struct Space {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
  };
  virtual std::optional<Space> space(const std::string& mountPoint) = 0;
};

/// The system calls themselves.
std::unique_ptr<MountProbe> makeLiveMountProbe();

/// Local fixed disks from proc/self/mountinfo, sys/dev/block and dev/disk/by-label under a root
/// folder: block devices only, no loop, RAM, optical or removable disks, one entry per device,
/// "/" first and then by mount point. "/" is listed whatever its source (a kernel booted without
/// an initramfs mounts it from "/dev/root", ZFS from a dataset name): it is the system's disk.
class PosixDriveInfo final : public DriveInfo {
 public:
  PosixDriveInfo();
  PosixDriveInfo(FileRoot root, std::unique_ptr<MountProbe> probe);
  ~PosixDriveInfo() override;
  Expected<std::vector<FixedDrive>> fixedDrives() override;
  Expected<FolderSpace> folderSpace(const std::string& folder) override;

 private:
  FileRoot root_;
  std::unique_ptr<MountProbe> probe_;
};

}  // namespace profiler
