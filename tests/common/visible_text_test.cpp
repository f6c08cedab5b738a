/*
 * Runs visibleText, validUtf8Text and withoutLineBreaks over tables of byte strings and compares
 * the results exactly. The three differ in reach: the first escapes control characters, the two
 * Unicode separators and bytes that are not UTF-8, the second escapes the invalid bytes alone, and
 * the third swaps CR and LF for blanks. The tests share no state, so they can run in any order.
 */
#include "common/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace profiler {
namespace {

TEST(VisibleText, ShowsEachControlCharacterAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    // Rows with a NUL give an explicit length, because a string built from a bare literal ends at
    // its first NUL.
    std::string input;
    std::string expected;
  };
  // The no-break space literals are split since a hex escape takes in every hex digit after it, so
  // the zeros would join \xA0.
  const Case cases[] = {
      {"nothing to show", "explorer.exe", "explorer.exe"},
      {"empty", "", ""},
      {"CR LF forging a banner", "evil\r\n***** BIOS ******", "evil\\x0D\\x0A***** BIOS ******"},
      {"TAB", "a\tb", "a\\x09b"},
      {"NUL inside", std::string("a\0b", 3), "a\\x00b"},
      {"NUL at the end", std::string("ab\0", 3), "ab\\x00"},
      {"ESC, BEL, unit separator", "\x1B[2J\a\x1F", "\\x1B[2J\\x07\\x1F"},
      {"DEL", "x\x7Fy", "x\\x7Fy"},
      {"blank and tilde stay", " ~", " ~"},
      {"backslashes of a Windows path stay", "C:\\WINDOWS\\x0D", "C:\\WINDOWS\\x0D"},
      {"C1 NEL as UTF-8", "a\xC2\x85z", "a\\u0085z"},
      {"C1 bounds as UTF-8", "\xC2\x80\xC2\x9F", "\\u0080\\u009F"},
      {"no-break space just past C1 stays",
       "1\xC2\xA0"
       "000",
       "1\xC2\xA0"
       "000"},
      {"line separator", "a\xE2\x80\xA8z", "a\\u2028z"},
      {"paragraph separator", "a\xE2\x80\xA9z", "a\\u2029z"},
      {"neighbours of the separators stay", "\xE2\x80\xA7\xE2\x80\xAA\xE2\x82\xAC",
       "\xE2\x80\xA7\xE2\x80\xAA\xE2\x82\xAC"},
      {"UTF-8 letters stay", "M\xC3\xA4rz \xE6\x97\xA5", "M\xC3\xA4rz \xE6\x97\xA5"},
      {"control after a C1 character", "\xC2\x85\n", "\\u0085\\x0A"},
      // Bytes that are no UTF-8 are shown byte by byte, so that the text is valid UTF-8.
      {"a Latin-1 letter", "Caf\xE9 Speakers", "Caf\\xE9 Speakers"},
      {"a lone C1 byte", "a\x85z", "a\\x85z"},
      {"a truncated C1 sequence", "a\xC2", "a\\xC2"},
      {"a separator cut short at the end", "a\xE2\x80", "a\\xE2\\x80"},
      {"a letter that lost its last byte", "M\xC3rz", "M\\xC3rz"},
      {"overlong CR (not a control as UTF-8)", "a\xC0\x8Dz", "a\\xC0\\x8Dz"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"invalid bytes beside a control", "\xFF\r\xFE", "\\xFF\\x0D\\xFE"},
      {"valid letters around a stray byte stay", "\xC3\xA4\xE9\xC3\xB6", "\xC3\xA4\\xE9\xC3\xB6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(visibleText(c.input), c.expected);
    // Shown once, a text holds nothing more to show.
    EXPECT_EQ(visibleText(visibleText(c.input)), c.expected);
  }
}

TEST(VisibleText, ShowsEveryC0ByteWithTwoUpperCaseDigits) {
  const char* const digits = "0123456789ABCDEF";
  for (int byte = 0; byte < 0x20; ++byte) {
    SCOPED_TRACE(byte);
    // Starting from a std::string makes + append characters instead of moving a pointer. Byte 0x1B
    // gives digits[1] and digits[11], so \x1B.
    std::string expected = std::string("\\x") + digits[byte >> 4] + digits[byte & 0xF];
    EXPECT_EQ(visibleText(std::string(1, static_cast<char>(byte))), expected);
  }
}

// In the cut sequence CR cannot continue E2 82, so those two bytes are escaped and the line break
// survives.
TEST(ValidUtf8Text, ShowsOnlyTheBytesThatAreNoUtf8) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"valid text with its own line breaks stays", "Zo\xC3\xAB\r\n\tM\xC3\xBCller",
       "Zo\xC3\xAB\r\n\tM\xC3\xBCller"},
      {"a C1 character stays", "\xC2\x85", "\xC2\x85"},
      {"a stray byte", "Zo\xEB", "Zo\\xEB"},
      {"a cut sequence before a line break", "\xE2\x82\r\n", "\\xE2\\x82\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(validUtf8Text(c.input), c.expected);
  }
}

// The replacement is one for one, so the length stays the same: Jane CR LF Doe has nine characters
// before and after.
TEST(WithoutLineBreaks, TurnsEachCrAndLfIntoOneBlank) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"no break", "Jane Q Doe", "Jane Q Doe"},
      {"LF", "Jane\nDoe", "Jane Doe"},
      {"CR LF is two blanks", "Jane\r\nDoe", "Jane  Doe"},
      {"lone CR", "Jane\rDoe", "Jane Doe"},
      {"edges and blanks kept", "\n Jane \r", "  Jane  "},
      {"other controls untouched", "Jane\tDoe\x1B", "Jane\tDoe\x1B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(withoutLineBreaks(c.input), c.expected);
  }
}

}  // namespace
}  // namespace profiler
