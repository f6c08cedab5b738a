#include "platform/processor/processor_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace profiler {
namespace {

// Wine names its processor as Windows does, from the CPU's own brand string.
TEST(Win32Processor, ReadsTheNameWindowsKeeps) {
  Expected<std::string> processor = Win32Processor().processorName();
  ASSERT_TRUE(processor) << processor.error().message;
  EXPECT_FALSE(processor->empty());
}

}  // namespace
}  // namespace profiler
