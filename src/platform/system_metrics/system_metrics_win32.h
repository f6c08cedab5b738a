#pragma once

#include "platform/system_metrics/system_metrics.h"

namespace profiler {

/// GlobalMemoryStatusEx (64-bit counts) and RtlGetVersion (the true version, whatever the
/// program's manifest says).
class Win32SystemMetrics final : public SystemMetrics {
 public:
  Expected<MemoryStatus> memory() override;
  Expected<OsVersion> osVersion() override;
};

}  // namespace profiler
