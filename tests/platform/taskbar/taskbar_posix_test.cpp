#include "platform/taskbar/taskbar_posix.h"

#include <gtest/gtest.h>

#include <string>

namespace profiler {
namespace {

// A copied tree has no X11 session: its count is not the running desktop's.
TEST(PosixTaskbar, IsCountedOnTheLiveSystemOnly) {
  Expected<std::uint64_t> count =
      PosixTaskbar(FileRoot::fixture(std::string(PROFILER_FIXTURES) + "/linux/xeon-vm"))
          .runningProgramCount();
  ASSERT_FALSE(count);
  EXPECT_EQ(count.error().kind, ErrorKind::NotSupported);
  EXPECT_NE(count.error().message.find("live"), std::string::npos) << count.error().message;
}

}  // namespace
}  // namespace profiler
