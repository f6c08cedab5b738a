/*
 * Checks the pieces that build a problem report's file name and path, and the text helpers for its
 * banners. A typed name passes through reportNamePart() to become one harmless path part,
 * reportFileName() puts it between the date and a fixed ending and shortens it to the folder's
 * limit, and pathInFolder() joins the result to the folder. The JSON name from jsonPathFor() is
 * one character longer than the report's, and the limit tests hold both names to it.
 */
#include "report/problem_report.h"

#include <gtest/gtest.h>

#include "report/report_json.h"

namespace profiler {
namespace {

// Outer blanks go, while an inner blank or a forbidden character becomes one underscore without
// merging neighbours: "Q  Doe" gives "Q__Doe", and "C:\" gives "C__".
TEST(ReportNamePart, TrimsJoinsAndKeepsThePathInsideTheFolder) {
  struct Case {
    const char* name;
    std::string typed;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "Jane Q Doe", "Jane_Q_Doe"},
      {"blanks around and doubled inside", "  Jane Q  Doe ", "Jane_Q__Doe"},
      {"slash would change the folder", "../../etc/passwd", ".._.._etc_passwd"},
      {"backslash and drive", "C:\\Windows\\x", "C__Windows_x"},
      {"wildcards and quotes", "a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
      {"control characters", std::string("tab\there\nnew\x7F", 13), "tab_here_new_"},
      // The part always sits between the date and "_Trouble.txt", so dots alone name no folder.
      {"single dot kept", ".", "."},
      {"two dots kept", " .. ", ".."},
      {"three dots are a name", "...", "..."},
      {"non-ASCII kept", "Jürgen Ærø", "Jürgen_Ærø"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reportNamePart(c.typed), c.expected);
  }
}

// The year is cut to its last two digits and padded, so 2100 gives "00", the same as 2000 would.
TEST(ReportFileName, IsTheDateAsYymmddTheNameAndTrouble) {
  EXPECT_EQ(reportFileName({2009, 3, 5}, "Jane_Q_Doe"), "090305_Jane_Q_Doe_Trouble.txt");
  EXPECT_EQ(reportFileName({2026, 12, 16}, "x"), "261216_x_Trouble.txt");
  EXPECT_EQ(reportFileName({2100, 1, 31}, "x"), "000131_x_Trouble.txt");
}

TEST(PathInFolder, PutsOneSeparatorBetweenFolderAndFile) {
  struct Case {
    const char* name;
    std::string_view folder;
    char separator;
    std::string expected;
  };
  // Which character counts as a separator depends on the one passed in. With '/', a folder ending
  // in a backslash still gets a slash; with '\\', a typed trailing slash is accepted and nothing
  // is added after it.
  const Case cases[] = {
      {"plain folder", "/home/jane", '/', "/home/jane/r.txt"},
      {"trailing slash", "/home/jane/", '/', "/home/jane/r.txt"},
      {"root", "/", '/', "/r.txt"},
      {"a backslash is a character on Linux", "/tmp/a\\", '/', "/tmp/a\\/r.txt"},
      {"Windows folder", "C:\\Out", '\\', "C:\\Out\\r.txt"},
      {"Windows drive root", "C:\\", '\\', "C:\\r.txt"},
      {"Windows folder typed with a slash", "C:/Out/", '\\', "C:/Out/r.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pathInFolder(c.folder, c.separator, "r.txt"), c.expected);
  }
}

TEST(ReportFileName, ANameTooLongForTheFolderIsShortenedAtACharacterBoundary) {
  using Unit = FileNameLimit::Unit;
  // Three bytes but one UTF-16 unit, so the same name is cut at different places under the two
  // units: a limit of 255 leaves 235 for the name, which is 78 of these characters in bytes (234,
  // as a 79th would need 237) and 235 of them in UTF-16.
  const std::string cjk = "\xE6\x97\xA5";        // 3 bytes, 1 UTF-16 unit
  // A limit of 26 UTF-16 units leaves 6 for the name, which holds three of these at two units
  // each.
  const std::string emoji = "\xF0\x9F\x98\x80";  // 4 bytes, 2 UTF-16 units
  auto repeat = [](const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  struct Case {
    const char* name;
    std::string namePart;
    // Twenty of the limit are taken before the name gets any. A limit of 24 therefore keeps four
    // bytes, "abcd", and 23 keeps three. A limit of 10 leaves nothing: the name part becomes empty
    // and the fixed 19 characters still stand, so the result can be longer than a limit below 20.
    FileNameLimit limit;
    std::string expected;
  };
  // "090305_" and "_Trouble.txt" take 19 of the limit, and one more is kept for the JSON beside
  // the report ("_Trouble.json").
  const Case cases[] = {
      {"fits as it is", "Jane", {255, Unit::Utf8Bytes}, "090305_Jane_Trouble.txt"},
      {"exactly at the limit with its JSON name",
       "abcd",
       {24, Unit::Utf8Bytes},
       "090305_abcd_Trouble.txt"},
      {"one byte over", "abcde", {24, Unit::Utf8Bytes}, "090305_abcd_Trouble.txt"},
      {"at the limit as a text report only: the JSON name would not fit",
       "abcd",
       {23, Unit::Utf8Bytes},
       "090305_abc_Trouble.txt"},
      {"80 CJK characters in 255 bytes",
       repeat(cjk, 80),
       {255, Unit::Utf8Bytes},
       "090305_" + repeat(cjk, 78) + "_Trouble.txt"},
      {"a character is never split", "a" + cjk, {23, Unit::Utf8Bytes}, "090305_a_Trouble.txt"},
      {"UTF-16 counts a CJK character once",
       repeat(cjk, 300),
       {255, Unit::Utf16Units},
       "090305_" + repeat(cjk, 235) + "_Trouble.txt"},
      {"UTF-16 counts a surrogate pair twice",
       repeat(emoji, 5),
       {26, Unit::Utf16Units},
       "090305_" + repeat(emoji, 3) + "_Trouble.txt"},
      {"bytes that are not UTF-8 count one each",
       std::string("\xFF\xFE\xFD"),
       {22, Unit::Utf8Bytes},
       "090305_\xFF\xFE_Trouble.txt"},
      {"no room at all", "Jane", {10, Unit::Utf8Bytes}, "090305__Trouble.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reportFileName({2009, 3, 5}, c.namePart, c.limit), c.expected);
  }
}

// Whenever the report's name fits the folder, so does the name of the JSON beside it.
TEST(ReportFileName, TheJsonNameBesideItFitsWheneverTheReportsDoes) {
  // Both limits are above the 20 that the fixed parts need, and the lengths run up to the limit
  // itself, so names that fit and names that are cut both occur. At 30, ten letters remain: 7 + 10
  // + 13 for "_Trouble.json" is exactly 30.
  for (const std::size_t limit : {std::size_t{30}, std::size_t{255}}) {
    for (std::size_t length = 1; length <= limit; ++length) {
      const std::string name = reportFileName({2009, 3, 5}, std::string(length, 'a'), {limit});
      ASSERT_LE(jsonPathFor(name).size(), limit) << name;
    }
  }
}

// A banner is framed by two line breaks on each side. The second form leaves out the two in front
// and keeps those behind.
TEST(Banners, AreFramedByEmptyLines) {
  EXPECT_EQ(framedBanner("***** BIOS ******"), "\r\n\r\n***** BIOS ******\r\n\r\n");
  EXPECT_EQ(bannerWithoutLeadingLines("***** System Info ******"),
            "***** System Info ******\r\n\r\n");
}

// Blank means the space character here; a tab at either end stays.
TEST(TrimBlanks, RemovesOnlyBlanks) {
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  EXPECT_EQ(trimBlanks("   "), "");
  EXPECT_EQ(trimBlanks("\ta\t"), "\ta\t");
}

}  // namespace
}  // namespace profiler
