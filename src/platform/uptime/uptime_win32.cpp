#include "platform/uptime/uptime_win32.h"

#include <windows.h>

namespace profiler {

Expected<std::uint64_t> Win32Uptime::millisecondsSinceBoot() {
  // GetTickCount wraps to 0 after 49.7 days; its 64-bit form does not.
  return static_cast<std::uint64_t>(GetTickCount64());
}

}  // namespace profiler
