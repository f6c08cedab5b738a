#pragma once
// The one way the Linux services find and read a file: below a root folder, which is "/" on the
// running system and a copied machine tree in tests, and read whole in one go (a /proc file can
// change between two reads).

#include <cstddef>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace profiler {

/// Far above any /proc, /sys or /etc file the services read.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{4} << 20;

/// The errno value as a platform error with its kind.
PlatformError errnoError(int error);
/// The same, its text led by the call that failed ("gethostname: ...").
PlatformError errnoError(int error, std::string_view call);

/// The bytes of the regular file at `path`. An error saying why, never a part: when it is
/// missing or unreadable, when it is a folder, a pipe or a device (opening never waits), or when
/// it holds more than `limit` bytes. /proc and /sys files, which claim a size of 0 or 4096, are
/// read to their end.
Expected<std::string> readWholeFile(const std::string& path, std::size_t limit = kDefaultReadLimit);

/// The same, for `name` in the open folder `folder` (openat), so that a walk through /proc names
/// each process's folder once.
Expected<std::string> readWholeFileAt(int folder, const std::string& name,
                                      std::size_t limit = kDefaultReadLimit);

/// A root folder that stands for "/".
class FileRoot {
 public:
  /// The running system's own "/".
  FileRoot() = default;
  /// `folder` in place of "/"; `liveSystem` says whether it is the running system, so that a
  /// service skips what a copied tree cannot answer (a library, a display, a server).
  FileRoot(std::string folder, bool liveSystem);
  /// A copied tree: not the running system.
  static FileRoot fixture(std::string folder) { return FileRoot(std::move(folder), false); }

  const std::string& folder() const { return folder_; }
  bool liveSystem() const { return liveSystem_; }

  /// The path of `inside` below the root. Leading slashes are dropped, so the running system's
  /// absolute path ("/proc/cpuinfo") names the copy in a fixture; nothing else is resolved.
  std::string path(std::string_view inside) const;

  /// readWholeFile of path(inside).
  Expected<std::string> read(std::string_view inside, std::size_t limit = kDefaultReadLimit) const;

 private:
  std::string folder_ = "/";
  bool liveSystem_ = true;
};

}  // namespace profiler
