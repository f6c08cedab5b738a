#pragma once

#include "platform/linux/file_root.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"

namespace profiler {

/// Memory from proc/meminfo, the version from etc/os-release (else usr/lib/os-release) and
/// uname, all below `root`.
class PosixMemoryAndOsVersion final : public MemoryAndOsVersion {
 public:
  explicit PosixMemoryAndOsVersion(FileRoot root = {}) : root_(std::move(root)) {}
  Expected<MemoryStatus> memory() override;
  Expected<OsVersion> osVersion() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
