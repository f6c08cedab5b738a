/*
 * Checks Win32LocaleInfo against the system's own wide-character call, so the expected texts
 * follow whatever locale the user running the test has. Turkish is then asked for by number,
 * because its texts contain characters that show whether a value passed through an ANSI code page
 * on its way to UTF-8.
 */
#include "platform/locale_info/locale_info_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/text.h"

namespace profiler {
namespace {

constexpr std::uint32_t kTurkish = 0x041F;  // tr-TR

/// What the system's own GetLocaleInfoW answers for the locale, as UTF-8.
std::optional<std::string> systemAnswer(std::uint32_t lcType,
                                        std::uint32_t locale = LOCALE_USER_DEFAULT) {
  wchar_t buffer[256] = {};
  // Zero is how the call reports failure, which becomes no value and not an empty text.
  if (GetLocaleInfoW(locale, lcType, buffer, 256) == 0) return std::nullopt;
  return win32::utf8FromWideField(buffer);
}

TEST(Win32LocaleInfo, AnswersAsTheSystemsGetLocaleInfoW) {
  struct Case {
    const char* name;
    std::uint32_t lcType;
  };
  const Case cases[] = {
      {"decimal separator", lctype::kDecimal},
      {"currency", lctype::kCurrency},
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
    // Without this check, two missing values would compare equal below and the row would pass
    // without proving anything.
    ASSERT_TRUE(expected.has_value());
    EXPECT_FALSE(expected->empty());
    EXPECT_EQ(locale.item(c.lcType), expected);
  }
}

TEST(Win32LocaleInfo, KeepsCharactersTheAnsiCodePageLacks) {
  Win32LocaleInfo turkish(kTurkish);
  // The lira sign is in no ANSI code page, 1254 (Turkish) included: the ANSI call loses it.
  EXPECT_EQ(turkish.item(lctype::kCurrency), std::optional<std::string>("\xE2\x82\xBA"));
  char ansi[16] = {};
  // The ANSI call has to succeed, so that the difference below comes from the lost character and
  // not from an empty buffer.
  ASSERT_NE(GetLocaleInfoA(kTurkish, lctype::kCurrency, ansi, sizeof ansi), 0);
  EXPECT_NE(win32::utf8FromAnsiField(ansi), "\xE2\x82\xBA");
  // Letters of the code page come as they are: "Şubat" (February), "Çarşamba" (Wednesday).
  EXPECT_EQ(turkish.item(lctype::kMonthName1 + 1), systemAnswer(lctype::kMonthName1 + 1, kTurkish));
  EXPECT_EQ(turkish.item(lctype::kMonthName1 + 1), std::optional<std::string>("\xC5\x9E"
                                                                              "ubat"));
  // The literal is split because "a" is also a hexadecimal digit and would otherwise be read as
  // part of the escape before it.
  EXPECT_EQ(turkish.item(lctype::kDayName1 + 2), std::optional<std::string>("\xC3\x87"
                                                                            "ar\xC5\x9F"
                                                                            "amba"));
}

TEST(Win32LocaleInfo, AnUnknownItemIsNothing) {
  Win32LocaleInfo locale;
  // Confirms first that the system itself does not know this item.
  EXPECT_EQ(systemAnswer(0x7FFF), std::nullopt);
  EXPECT_EQ(locale.item(0x7FFF), std::nullopt);
}

}  // namespace
}  // namespace profiler
