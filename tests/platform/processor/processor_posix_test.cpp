/*
 * Runs PosixProcessor over fixture trees in place of the machine's own files, so that the exact
 * name, or the error for a tree without cpuinfo, is the same wherever the tests run.
 */
#include "platform/processor/processor_posix.h"

#include <gtest/gtest.h>

#include <string>

namespace profiler {
namespace {

const std::string kFixtures = std::string(PROFILER_FIXTURES) + "/linux/";

TEST(PosixProcessor, NamesTheProcessorFromTheFixtureTree) {
  struct Case {
    const char* machine;
    const char* expected;
  };
  const Case cases[] = {{"xeon-vm", "Intel(R) Xeon(R) Processor"}, {"arm64-box", "ARM Cortex-A72"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    PosixProcessor processor(FileRoot::fixture(kFixtures + c.machine));
    Expected<std::string> name = processor.processorName();
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(*name, c.expected);
  }
}

TEST(PosixProcessor, ATreeWithoutCpuinfoSaysSo) {
  Expected<std::string> name =
      PosixProcessor(FileRoot::fixture(kFixtures + "no-such-machine")).processorName();
  ASSERT_FALSE(name);
  EXPECT_EQ(name.error().kind, ErrorKind::NotFound);
  // The path is matched without a leading slash, so the check holds whatever root the message puts
  // before it.
  EXPECT_NE(name.error().message.find("proc/cpuinfo"), std::string::npos) << name.error().message;
}

}  // namespace
}  // namespace profiler
