#include <gtest/gtest.h>

#include "platform/win32/text.h"

namespace profiler {
namespace {

constexpr unsigned kWesternEurope = 1252;

TEST(Win32Text, AnsiFieldsEndAtTheirFirstNulOrTheirEnd) {
  struct Case {
    const char* name;
    std::string field;
    std::string expected;
  };
  // The explicit length 16 keeps the bytes after the NUL in the field: 11 letters, the NUL and 4
  // more. The second field has no NUL, so only the size passed along ends it.
  const Case cases[] = {
      {"terminated", std::string("notepad.exe\0junk", 16), "notepad.exe"},
      {"fills the field", "calc.exe", "calc.exe"},
      {"empty", std::string(4, '\0'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win32::utf8FromAnsiField(c.field.data(), c.field.size()), c.expected);
  }
}

TEST(Win32Text, WideFieldsKeepEveryCharacterUpToTheirFirstNul) {
  struct Case {
    const char* name;
    std::wstring field;
    std::string expected;
  };
  const Case cases[] = {
      // "Système Ω": no ANSI code page holds both the è and the Ω.
      {"beyond the code page", std::wstring(L"Syst\u00E8me \u03A9\0junk", 14),
       "Syst\xC3\xA8me \xCE\xA9"},
      {"the Turkish lira sign", std::wstring(L"\u20BA\0", 2), "\xE2\x82\xBA"},
      {"fills the field", L"DATA", "DATA"},
      {"empty", std::wstring(4, L'\0'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win32::utf8FromWideField(c.field.data(), c.field.size()), c.expected);
  }
  // What the ANSI call would have handed over instead: no exact form of the label at all.
  EXPECT_EQ(win32::ansiFromUtf8Exact("Syst\xC3\xA8me \xCE\xA9", kWesternEurope), std::nullopt);
}

TEST(Win32Text, NamesForAnsiCallsHaveAnExactFormOrNone) {
  struct Case {
    const char* name;
    std::string utf8;
    std::optional<std::string> expected;
  };
  // The tests run with code page 1252, as Wine gives a Western European user.
  ASSERT_EQ(win32::ansiCodePage(), kWesternEurope);
  // An empty optional means that no exact ANSI name exists, so a caller cannot end up naming a
  // different object by a similar spelling.
  const Case cases[] = {
      {"ASCII", "Quellar II", std::string("Quellar II")},
      {"in the code page", "Zo\xC3\xAB", std::string("Zo\xEB")},
      {"outside it (no best fit)",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       std::nullopt},
      {"a NUL cuts a name short", std::string("a\0b", 3), std::nullopt},
      {"not UTF-8", "\xFF", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win32::ansiNameFromUtf8(c.utf8), c.expected);
  }
  EXPECT_EQ(win32::utf8FromAnsi("Zo\xEB"), "Zo\xC3\xAB");
}

}  // namespace
}  // namespace profiler
