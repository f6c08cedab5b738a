#pragma once

#include "platform/linux/file_root.h"
#include "platform/system_metrics/system_metrics.h"

namespace profiler {

/// Memory from proc/meminfo, the version from etc/os-release (else usr/lib/os-release) and
/// uname, all below `root`.
class PosixSystemMetrics final : public SystemMetrics {
 public:
  explicit PosixSystemMetrics(FileRoot root = {}) : root_(std::move(root)) {}
  Expected<MemoryStatus> memory() override;
  Expected<OsVersion> osVersion() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
