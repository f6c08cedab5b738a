/*
 * Checks the locale items that PosixLocaleInfo gives for named locales, for a locale that is not
 * installed and for the environment's own settings. The remaining tests run tables through the
 * helper functions that turn glibc's forms (date and time pictures, grouping bytes, day numbers)
 * into the forms Windows uses. The locale tests depend on what is installed on the machine, so
 * those that expect a real locale probe for it first.
 */
#include "platform/locale_info/locale_info_posix.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "support/scoped_environment.h"

namespace profiler {
namespace {

using namespace lctype;

// The locales scripts/ensure-locales generates; a missing one is a failure, never a skip.
void requireLocale(const char* name) {
  // newlocale gives 0 for a locale that is not installed. Without this probe the fallback to
  // C.UTF-8 would answer instead, and the test would report many wrong values rather than the one
  // cause.
  locale_t probe = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
  ASSERT_NE(probe, static_cast<locale_t>(0))
      << name << " is not installed: run scripts/ensure-locales";
  freelocale(probe);
}

// Turns a missing item into a visible text, so that one table of strings can tell "no answer" from
// an empty answer: in the C locale kThousand is "" but kLongDate is "<nothing>".
std::string answer(PosixLocaleInfo& locale, std::uint32_t lcType) {
  return locale.item(lcType).value_or("<nothing>");
}

TEST(PosixLocaleInfo, AnswersEachLocalesItemsFromGlibc) {
  // Day and month items count up from Monday and January, so kDayName1 + 6 is Sunday and
  // kMonthName1 + 11 is December. The last entry is a number that has no answer.
  const std::map<std::uint32_t, const char*> c = {
      {kEnglishLanguage, "<nothing>"},
      {kEnglishCountry, "<nothing>"},
      {kDecimal, "."},
      {kThousand, ""},
      {kGrouping, "0"},
      {kCurrency, ""},
      {kNegativeSign, ""},
      {kPositiveSign, ""},
      {kPositiveSignPosition, "<nothing>"},
      {kNegativeSignPosition, "<nothing>"},
      {kDigits, "<nothing>"},
      {kLeadingZero, "1"},
      {kShortDate, "%m/%d/%y"},
      {kDateSeparator, "/"},
      {kTimeFormat, "%H:%M:%S"},
      {kTimeSeparator, ":"},
      {kLongDate, "<nothing>"},
      {kDayName1, "Monday"},
      {kDayName1 + 6, "Sunday"},
      {kAbbrevDayName1, "Mon"},
      {kAbbrevDayName1 + 6, "Sun"},
      {kMonthName1 + 2, "March"},
      {kAbbrevMonthName1 + 2, "Mar"},
      {kMonthName1 + 11, "December"},
      {kAbbrevMonthName1 + 11, "Dec"},
      {0x9999, "<nothing>"},
  };
  // The time picture here is the composite "%r", which shows no separator itself; kTimeSeparator
  // must still come out as ":".
  std::map<std::uint32_t, const char*> enUS = {
      {kEnglishLanguage, "American English"},
      {kEnglishCountry, "United States"},
      {kDecimal, "."},
      {kThousand, ","},
      {kGrouping, "3;0"},
      {kCurrency, "$"},
      {kNegativeSign, "-"},
      {kPositiveSign, ""},
      {kPositiveSignPosition, "1"},
      {kNegativeSignPosition, "1"},
      {kDigits, "2"},
      {kLeadingZero, "1"},
      {kShortDate, "%m/%d/%Y"},
      {kDateSeparator, "/"},
      {kTimeFormat, "%r"},
      {kTimeSeparator, ":"},
      {kLongDate, "<nothing>"},
      {kDayName1, "Monday"},
      {kDayName1 + 5, "Saturday"},
      {kDayName1 + 6, "Sunday"},
      {kAbbrevDayName1, "Mon"},
      {kAbbrevDayName1 + 6, "Sun"},
      {kMonthName1, "January"},
      {kMonthName1 + 2, "March"},
      {kAbbrevMonthName1 + 2, "Mar"},
  };
  std::map<std::uint32_t, const char*> deDE = {
      {kEnglishLanguage, "German"},
      {kEnglishCountry, "Germany"},
      {kDecimal, ","},
      {kThousand, "."},
      {kGrouping, "3;0"},
      {kCurrency, "\xE2\x82\xAC"},
      {kNegativeSign, "-"},
      {kPositiveSign, ""},
      {kPositiveSignPosition, "1"},
      {kNegativeSignPosition, "1"},
      {kDigits, "2"},
      {kLeadingZero, "1"},
      {kShortDate, "%d.%m.%Y"},
      {kDateSeparator, "."},
      {kTimeFormat, "%T"},
      {kTimeSeparator, ":"},
      {kLongDate, "<nothing>"},
      {kDayName1, "Montag"},
      {kDayName1 + 6, "Sonntag"},
      {kAbbrevDayName1, "Mo"},
      {kAbbrevDayName1 + 6, "So"},
      {kMonthName1 + 2, "M\xC3\xA4rz"},
      {kAbbrevMonthName1 + 2, "M\xC3\xA4r"},
      {kMonthName1 + 11, "Dezember"},
  };
  // Latin-1 has no euro sign; the rest is the same text, converted to UTF-8.
  std::map<std::uint32_t, const char*> deLatin1 = deDE;
  deLatin1[kCurrency] = "EUR";
  struct Case {
    const char* locale;
    // A pointer, so that several locales can share one table, as C, POSIX and C.UTF-8 do.
    const std::map<std::uint32_t, const char*>* expected;
  };
  const Case cases[] = {
      {"C", &c},
      {"POSIX", &c},
      {"C.UTF-8", &c},
      {"en_US.UTF-8", &enUS},
      {"de_DE.UTF-8", &deDE},
      // A legacy codeset's text comes out as UTF-8 all the same.
      {"de_DE.ISO-8859-1", &deLatin1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.locale);
    requireLocale(k.locale);
    PosixLocaleInfo locale(k.locale);
    for (const auto& [lcType, expected] : *k.expected) {
      SCOPED_TRACE(lcType);
      EXPECT_EQ(answer(locale, lcType), expected);
    }
  }
}

TEST(PosixLocaleInfo, AMissingLocaleFallsBackToCUtf8) {
  // The expected values are those of the C table above: English day names, but no language name.
  PosixLocaleInfo locale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(answer(locale, kDayName1), "Monday");
  EXPECT_EQ(answer(locale, kDecimal), ".");
  EXPECT_EQ(answer(locale, kEnglishLanguage), "<nothing>");
}

TEST(PosixLocaleInfo, FollowsTheEnvironmentCategoryByCategory) {
  requireLocale("de_DE.UTF-8");
  requireLocale("en_US.UTF-8");
  // LC_ALL outranks the single categories, and these outrank LANG. It must therefore be unset for
  // LC_NUMERIC to count, and the other categories must be unset for LANG to decide them.
  test::ScopedEnvironmentVariable all("LC_ALL", std::nullopt);
  test::ScopedEnvironmentVariable lang("LANG", "de_DE.UTF-8");
  test::ScopedEnvironmentVariable numeric("LC_NUMERIC", "en_US.UTF-8");
  test::ScopedEnvironmentVariable time("LC_TIME", std::nullopt);
  test::ScopedEnvironmentVariable monetary("LC_MONETARY", std::nullopt);
  test::ScopedEnvironmentVariable identification("LC_IDENTIFICATION", std::nullopt);
  // With a null locale setlocale only asks. The answer is copied into a string because a later
  // setlocale call may overwrite the buffer it points to.
  const std::string processLocale = setlocale(LC_ALL, nullptr);

  PosixLocaleInfo locale;
  EXPECT_EQ(answer(locale, kDayName1), "Montag");
  // The numbers follow LC_NUMERIC: German would give "," here and "." for the thousands. The day
  // and country names follow LANG.
  EXPECT_EQ(answer(locale, kDecimal), ".");
  EXPECT_EQ(answer(locale, kThousand), ",");
  EXPECT_EQ(answer(locale, kEnglishCountry), "Germany");
  // The process-wide locale is neither read nor changed.
  EXPECT_EQ(setlocale(LC_ALL, nullptr), processLocale);
}

TEST(PosixLocaleInfo, AnUninstalledEnvironmentLocaleFallsBack) {
  // Setting LC_ALL overrules whatever LANG and the single categories hold on the machine running
  // the test.
  test::ScopedEnvironmentVariable all("LC_ALL", "xx_NOWHERE.UTF-8");
  PosixLocaleInfo locale;
  EXPECT_EQ(answer(locale, kDayName1 + 6), "Sunday");
}

TEST(SeparatorFromPicture, IsTheTextAfterTheFirstConversion) {
  struct Case {
    const char* name;
    const char* picture;
    const char* ampm;
    const char* expected;
  };
  // The answer runs from the end of the first conversion to the next percent sign. In "%_2d|%m"
  // the flag and width belong to the first conversion, which leaves "|". In "%%x%H:%M" the doubled
  // percent is literal text, so %H is the first conversion and ":" follows it. With nothing after
  // the only conversion the answer is empty.
  const Case cases[] = {
      {"C date", "%m/%d/%y", "", "/"},
      {"German date", "%d.%m.%Y", "", "."},
      {"Dutch date", "%d-%m-%y", "", "-"},
      {"flags", "%-d/%-m/%y", "", "/"},
      {"width and flags", "%_2d|%m", "", "|"},
      {"E and O modifiers", "%Ey~%Om", "", "~"},
      {"names", "%A %e %B %Y", "", " "},
      {"multi-byte", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "", "\xE5\xB9\xB4"},
      {"%D composite", "%D", "", "/"},
      {"%F composite", "%F", "", "-"},
      {"%T composite", "%T", "", ":"},
      {"%R composite", "%R", "", ":"},
      {"%r from the 12-hour picture", "%r", "%I.%M.%S %p", "."},
      {"%r without a 12-hour picture", "%r", "", ":"},
      {"a literal percent first", "%%x%H:%M", "", ":"},
      {"no conversion", "plain", "", ""},
      {"one conversion only", "%H", "", ""},
      {"empty", "", "", ""},
      {"a lone percent at the end", "abc%", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(separatorFromPicture(c.picture, c.ampm), c.expected);
  }
}

TEST(WindowsGrouping, ConvertsGlibcBytes) {
  struct Case {
    const char* name;
    // A std::string rather than a C string, because one case holds a zero byte in the middle and
    // needs its length of 3 given.
    std::string bytes;
    const char* expected;
  };
  // Each glibc byte is the size of a digit group, counted from the right, and the last size
  // repeats; Windows writes that repetition as a closing ";0". So 3,3 shrinks to "3;0", and 3,2
  // becomes "3;2;0", as in 12,34,567. A stop byte ends the grouping instead: 3 and then a stop
  // gives "3", as in 1234,567.
  const Case cases[] = {
      {"no grouping", "", "0"},
      {"en_US", "\x03\x03", "3;0"},
      {"fr_FR", "\x03", "3;0"},
      {"hi_IN monetary", "\x03\x02", "3;2;0"},
      {"stop bytes only", "\xFF\xFF", "0"},
      {"CHAR_MAX stops", "\x7F", "0"},
      {"one size then stop", "\x03\xFF", "3"},
      {"only trailing repeats go", "\x02\x02\x02\x03", "2;2;2;3;0"},
      {"a repeated last size", "\x03\x02\x02", "3;2;0"},
      {"a terminator ends it", std::string("\x03\0\x02", 3), "3;0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windowsGrouping(c.bytes), c.expected);
  }
}

TEST(GlibcDayOfWindowsDay, MondayIsDay2AndSundayDay1) {
  // Equals windowsDay % 7 + 1: Monday gives 1 + 1 = 2, and Sunday wraps round to 0 + 1 = 1.
  const int expected[] = {2, 3, 4, 5, 6, 7, 1};
  for (int windowsDay = 1; windowsDay <= 7; ++windowsDay) {
    SCOPED_TRACE(windowsDay);
    EXPECT_EQ(glibcDayOfWindowsDay(windowsDay), expected[windowsDay - 1]);
  }
}

}  // namespace
}  // namespace profiler
