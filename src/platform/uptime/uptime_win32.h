/*
 * Declares the Windows reading of machine uptime, whose call reports no failure.
 */
#pragma once

#include "platform/uptime/uptime.h"

namespace profiler {

/// GetTickCount64.
class Win32Uptime final : public Uptime {
 public:
  Expected<std::uint64_t> millisecondsSinceBoot() override;
};

}  // namespace profiler
