#include "platform/taskbar/taskbar_win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/private_registry_key.h"

namespace profiler {
namespace {

// The count as the session writes it, a number or its digits as text; anything else is no count,
// and the failure names the value an administrator would look at.
TEST(Win32Taskbar, ReadsTheSessionsProgramCount) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> number;
    std::optional<std::string> text;
    std::optional<std::uint64_t> expected;
  };
  const Case cases[] = {
      {"a double word", 7u, std::nullopt, 7u},
      {"digits as text", std::nullopt, "12", 12u},
      {"text after the digits", std::nullopt, "12 programs", std::nullopt},
      {"empty text", std::nullopt, "", std::nullopt},
      {"no value", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::StandInRoot user(HKEY_CURRENT_USER);
    ASSERT_TRUE(user.ok());
    if (c.number) {
      ASSERT_TRUE(user.setNumber("SessionInformation", "ProgramCount", *c.number));
    }
    if (c.text) {
      ASSERT_TRUE(user.setText("SessionInformation", "ProgramCount", *c.text));
    }
    Expected<std::uint64_t> count = Win32Taskbar().runningProgramCount();
    if (c.expected) {
      ASSERT_TRUE(count) << count.error().message;
      EXPECT_EQ(*count, *c.expected);
    } else {
      ASSERT_FALSE(count) << *count;
      EXPECT_NE(count.error().message.find("SessionInformation\\ProgramCount"), std::string::npos)
          << count.error().message;
    }
  }
}

}  // namespace
}  // namespace profiler
