/*
 * Holds Win32LocaleInfo against GetLocaleInfoA, called directly for the user locale. The expected
 * values are asked for at run time, so the tests do not depend on which language the machine is
 * set to.
 */
#include "platform/locale_info/locale_info_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/text.h"

namespace profiler {
namespace {

/// What the system's own GetLocaleInfoA answers for the user locale, as UTF-8.
std::optional<std::string> systemAnswer(std::uint32_t lcType) {
  char buffer[256] = {};
  // The call returns the number of bytes written, terminator included, so an empty value gives 1
  // and only a failure gives 0.
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, lcType, buffer, sizeof buffer) == 0) return std::nullopt;
  return win32::utf8FromAnsiField(buffer);
}

TEST(Win32LocaleInfo, AnswersAsTheSystemsGetLocaleInfoA) {
  struct Case {
    const char* name;
    std::uint32_t lcType;
  };
  const Case cases[] = {
      {"decimal separator", lctype::kDecimal},
      {"thousands separator", lctype::kThousand},
      {"grouping", lctype::kGrouping},
      {"digits (a number)", lctype::kDigits},
      {"short date", lctype::kShortDate},
      {"long date", lctype::kLongDate},
      {"Monday", lctype::kDayName1},
      {"January", lctype::kMonthName1},
      {"December, abbreviated", lctype::kAbbrevMonthName1 + 11},
      {"English language", lctype::kEnglishLanguage},
      {"English country", lctype::kEnglishCountry},
      {"time format", lctype::kTimeFormat},
  };
  Win32LocaleInfo locale;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> expected = systemAnswer(c.lcType);
    // Without this check and the next, two sides that both answered nothing would pass as
    // agreement.
    ASSERT_TRUE(expected.has_value());
    EXPECT_FALSE(expected->empty());
    EXPECT_EQ(locale.item(c.lcType), expected);
  }
}

TEST(Win32LocaleInfo, AnUnknownItemIsNothing) {
  Win32LocaleInfo locale;
  // Shows first that the system itself has no such item.
  EXPECT_EQ(systemAnswer(0x7FFF), std::nullopt);
  EXPECT_EQ(locale.item(0x7FFF), std::nullopt);
}

}  // namespace
}  // namespace profiler
