/*
 * Declares the Linux reading of machine uptime, which can fail with errno.
 */
#pragma once

#include "platform/uptime/uptime.h"

namespace profiler {

/// CLOCK_BOOTTIME.
class PosixUptime final : public Uptime {
 public:
  Expected<std::uint64_t> millisecondsSinceBoot() override;
};

}  // namespace profiler
