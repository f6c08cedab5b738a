#include "platform/uptime/uptime_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

namespace profiler {
namespace {

TEST(Win32Uptime, CountsAsTheSystemsTickCountDoes) {
  const ULONGLONG before = GetTickCount64();
  Expected<std::uint64_t> upFor = Win32Uptime().millisecondsSinceBoot();
  const ULONGLONG after = GetTickCount64();
  ASSERT_TRUE(upFor);
  EXPECT_GT(*upFor, 0u);
  EXPECT_GE(*upFor, before);
  EXPECT_LE(*upFor, after);
}

}  // namespace
}  // namespace profiler
