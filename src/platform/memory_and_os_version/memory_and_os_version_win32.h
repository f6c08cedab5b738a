#pragma once

#include "platform/memory_and_os_version/memory_and_os_version.h"

namespace profiler {

/// GlobalMemoryStatusEx (64-bit counts) and RtlGetVersion (the true version, whatever the
/// program's manifest says).
class Win32MemoryAndOsVersion final : public MemoryAndOsVersion {
 public:
  Expected<MemoryStatus> memory() override;
  Expected<OsVersion> osVersion() override;
};

}  // namespace profiler
