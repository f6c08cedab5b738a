#include "platform/uptime/uptime_posix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace profiler {
namespace {

TEST(PosixUptime, MillisecondsSinceBootAgreeWithProcUptime) {
  std::ifstream uptime("/proc/uptime");
  double seconds = 0;
  ASSERT_TRUE(uptime >> seconds);
  PosixUptime facts;
  auto milliseconds = facts.millisecondsSinceBoot();
  ASSERT_TRUE(milliseconds.ok());
  // /proc/uptime counts in hundredths and was read first.
  EXPECT_GE(*milliseconds + 10, static_cast<std::uint64_t>(seconds * 1000));
  EXPECT_LT(*milliseconds, static_cast<std::uint64_t>(seconds * 1000) + 60000);
}

}  // namespace
}  // namespace profiler
