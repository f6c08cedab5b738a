#pragma once
// The local fixed disks with their volume label and sizes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/expected.h"

namespace profiler {

struct FixedDrive {
  /// Where the disk is reached: the drive letter and colon on Windows ("C:"), the mount point on
  /// Linux ("/home").
  std::string place;
  std::string volumeName;                  ///< empty when the volume has no label
  std::optional<std::uint64_t> totalSize;  ///< bytes
  std::optional<std::uint64_t> freeSpace;  ///< bytes available to the caller
};

/// The file system that holds a folder, whatever its kind (a fixed disk, a tmpfs, a stick).
struct FolderSpace {
  std::string place;            ///< where that file system is mounted ("/tmp"), or its drive ("C:")
  std::uint64_t totalSize = 0;  ///< bytes
  std::uint64_t freeSpace = 0;  ///< bytes available to the caller
};

class DriveInfo {
 public:
  virtual ~DriveInfo() = default;
  /// The fixed disks in the system's order (drive letters A to Z; on Linux "/" first, then the
  /// mount points in order).
  virtual Expected<std::vector<FixedDrive>> fixedDrives() = 0;
  /// The space of the file system holding `folder`, a relative folder taken from the working
  /// folder; fails when the folder cannot be reached.
  virtual Expected<FolderSpace> folderSpace(const std::string& folder) = 0;
};

}  // namespace profiler
