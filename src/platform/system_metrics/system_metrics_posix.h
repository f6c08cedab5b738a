#pragma once

#include <string>

#include "platform/system_metrics/system_metrics.h"

namespace profiler {

/// Memory from proc/meminfo, the version from etc/os-release (else usr/lib/os-release) and
/// uname, all below `root`.
class PosixSystemMetrics final : public SystemMetrics {
 public:
  explicit PosixSystemMetrics(std::string root = "/") : root_(std::move(root)) {}
  Expected<MemoryStatus> memory() override;
  Expected<OsVersion> osVersion() override;

 private:
  std::string root_;
};

}  // namespace profiler
