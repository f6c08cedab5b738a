/*
 * Checks that Win32Environment returns variables of the test process as UTF-8, ignores case in
 * names, and reports names it cannot find as NotFound with the system's own text.
 */
#include "platform/environment/environment_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/error.h"
#include "support/expected_value.h"
#include "support/scoped_environment.h"

namespace profiler {
namespace {

TEST(Win32Environment, ReadsVariablesAsWindowsHasThem) {
  // The bytes are UTF-8 for e with diaeresis and L with stroke. The second is not in code page
  // 1252, so a read through that page would lose it.
  test::ScopedEnvironmentVariable value("PROFILER_TEST_VALUE", "Zo\xC3\xAB \xC5\x81ukasz");
  test::ScopedEnvironmentVariable empty("PROFILER_TEST_EMPTY", "");
  // Long enough to outgrow a small fixed buffer of, say, 256 characters.
  test::ScopedEnvironmentVariable longValue("PROFILER_TEST_LONG", std::string(1000, 'x'));
  test::ScopedEnvironmentVariable unset("PROFILER_TEST_UNSET", std::nullopt);
  Win32Environment environment;
  struct Case {
    const char* name;
    std::optional<std::string> expected;
  };
  // An empty value must come back as an empty string, not as unset. The empty name and one with an
  // equals sign cannot name an ordinary variable, so they count as not set.
  const Case cases[] = {
      {"PROFILER_TEST_VALUE", std::string("Zo\xC3\xAB \xC5\x81ukasz")},
      {"profiler_test_value", std::string("Zo\xC3\xAB \xC5\x81ukasz")},  // names without case
      {"PROFILER_TEST_EMPTY", std::string()},
      {"PROFILER_TEST_LONG", std::string(1000, 'x')},
      {"PROFILER_TEST_UNSET", std::nullopt},
      {"", std::nullopt},
      {"A=B", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::valueOf(environment.get(c.name)), c.expected);
  }
  // A variable that is not set says what Windows says of it.
  Expected<std::string> unsetAnswer = environment.get("PROFILER_TEST_UNSET");
  ASSERT_FALSE(unsetAnswer);
  EXPECT_EQ(unsetAnswer.error().kind, ErrorKind::NotFound);
  EXPECT_EQ(unsetAnswer.error().message, win32::errorText(ERROR_ENVVAR_NOT_FOUND));
}

}  // namespace
}  // namespace profiler
