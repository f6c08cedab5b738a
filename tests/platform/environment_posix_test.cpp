/*
 * Checks that PosixEnvironment::get ignores letter case but prefers the exact spelling, and tells
 * an empty variable from an unset one, using variables set in the process environment and removed
 * at the end.
 */
#include "platform/environment_posix.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace profiler {
namespace {

TEST(PosixEnvironment, MatchesNamesWithoutRegardToCase) {
  setenv("ProfilerTestVariable", "mixed", 1);
  PosixEnvironment environment;
  EXPECT_EQ(environment.get("ProfilerTestVariable"), "mixed");
  EXPECT_EQ(environment.get("profilertestvariable"), "mixed");
  EXPECT_EQ(environment.get("PROFILERTESTVARIABLE"), "mixed");
  // Both spellings now exist at once.
  setenv("PROFILERTESTVARIABLE", "exact", 1);
  EXPECT_EQ(environment.get("PROFILERTESTVARIABLE"), "exact");
  EXPECT_FALSE(environment.get("ProfilerTestVariableNotSet"));
  setenv("ProfilerEmpty", "", 1);
  EXPECT_EQ(environment.get("profilerempty"), "");
  unsetenv("ProfilerTestVariable");
  unsetenv("PROFILERTESTVARIABLE");
  unsetenv("ProfilerEmpty");
}

}  // namespace
}  // namespace profiler
