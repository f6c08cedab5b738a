/*
 * Runs PosixMachineSetup on captured machine trees instead of the live system, so the processor
 * names expected are fixed. The second test covers facts it cannot give, and checks both the kind
 * of error and that the reason mentions the cause.
 */
#include "platform/machine_setup/machine_setup_posix.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace profiler {
namespace {

// Ends in a slash so that a machine's folder name can be appended directly.
const std::string kFixtures = std::string(PROFILER_FIXTURES) + "/linux/";

TEST(PosixMachineSetup, NamesTheProcessorFromTheFixtureTree) {
  struct Case {
    const char* machine;
    const char* expected;
  };
  const Case cases[] = {{"xeon-vm", "Intel(R) Xeon(R) Processor"}, {"arm64-box", "ARM Cortex-A72"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    PosixMachineSetup setup(FileRoot::fixture(kFixtures + c.machine));
    Expected<std::string> name = setup.processorName();
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(*name, c.expected);
  }
}

TEST(PosixMachineSetup, SaysWhyAFactIsMissing) {
  struct Case {
    const char* name;
    const char* machine;
    std::function<PlatformError(PosixMachineSetup&)> ask;
    ErrorKind kind;
    const char* reasonNames;  ///< a part of the reason
  };
  // Generic because the questions return different answer types, which the table needs as one
  // error type. An unexpected answer is recorded as a failure and gives a default error, so the
  // error of a successful answer is not read.
  auto errorOf = [](auto answer) {
    EXPECT_FALSE(answer);
    return answer ? PlatformError{} : answer.error();
  };
  const Case cases[] = {
      {"no cpuinfo", "no-such-machine", [&](auto& s) { return errorOf(s.processorName()); },
       ErrorKind::NotFound, "proc/cpuinfo"},
      {"taskbar of a fixture", "xeon-vm", [&](auto& s) { return errorOf(s.runningProgramCount()); },
       ErrorKind::NotSupported, "live"},
      {"DirectX", "xeon-vm", [&](auto& s) { return errorOf(s.directXVersion()); },
       ErrorKind::NotSupported, "DirectX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PosixMachineSetup setup(FileRoot::fixture(kFixtures + c.machine));
    PlatformError error = c.ask(setup);
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_NE(error.message.find(c.reasonNames), std::string::npos) << error.message;
  }
}

}  // namespace
}  // namespace profiler
