#pragma once
// How long the machine has run: Windows' 64-bit tick count; Linux's boot-time clock.

#include <cstdint>

#include "common/expected.h"

namespace profiler {

class Uptime {
 public:
  virtual ~Uptime() = default;
  /// Milliseconds since the machine started, suspended time included; never wraps.
  virtual Expected<std::uint64_t> millisecondsSinceBoot() = 0;
};

}  // namespace profiler
