#include "platform/uptime/uptime_posix.h"

#include <time.h>

#include <cerrno>

#include "platform/linux/file_root.h"

namespace profiler {

Expected<std::uint64_t> PosixUptime::millisecondsSinceBoot() {
  // CLOCK_BOOTTIME counts suspended time as Windows' tick count does; CLOCK_MONOTONIC does not.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return errnoError(errno, "clock_gettime");
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace profiler
