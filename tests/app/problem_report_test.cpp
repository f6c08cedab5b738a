/*
 * Fixes the exact spelling of the report's file name and banners. The typed name is first made
 * into a single path part, then joined with the date, so nothing typed can lead out of the report
 * folder.
 */
#include "app/problem_report.h"

#include <gtest/gtest.h>

namespace profiler {
namespace {

TEST(ReportNamePart, TrimsJoinsAndKeepsThePathInsideTheFolder) {
  struct Case {
    const char* name;
    std::string typed;
    std::string expected;
  };
  // Outer blanks go, and each inner blank or forbidden character becomes one underscore, so two
  // blanks give two. "." and ".." alone would name folders and become "_".
  const Case cases[] = {
      {"plain", "Jane Q Doe", "Jane_Q_Doe"},
      {"blanks around and doubled inside", "  Jane Q  Doe ", "Jane_Q__Doe"},
      {"slash would change the folder", "../../etc/passwd", ".._.._etc_passwd"},
      {"backslash and drive", "C:\\Windows\\x", "C__Windows_x"},
      {"wildcards and quotes", "a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
      {"control characters", std::string("tab\there\nnew\x7F", 13), "tab_here_new_"},
      {"single dot", ".", "_"},
      {"two dots", " .. ", "_"},
      {"three dots are a name", "...", "..."},
      {"non-ASCII kept", "Jürgen Ærø", "Jürgen_Ærø"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reportNamePart(c.typed), c.expected);
  }
}

TEST(ReportFileName, IsTheDateAsYymmddTheNameAndTrouble) {
  EXPECT_EQ(reportFileName({2009, 3, 5}, "Jane_Q_Doe"), "090305_Jane_Q_Doe_Trouble.txt");
  EXPECT_EQ(reportFileName({2026, 12, 16}, "x"), "261216_x_Trouble.txt");
  // The year is cut to two digits and padded: 2100 gives "00".
  EXPECT_EQ(reportFileName({2100, 1, 31}, "x"), "000131_x_Trouble.txt");
}

TEST(Banners, AreFramedByEmptyLines) {
  EXPECT_EQ(framedBanner("***** BIOS ******"), "\r\n\r\n***** BIOS ******\r\n\r\n");
  EXPECT_EQ(bannerWithoutLeadingLines("***** System Info ******"),
            "***** System Info ******\r\n\r\n");
}

TEST(TrimBlanks, RemovesOnlyBlanks) {
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  EXPECT_EQ(trimBlanks("   "), "");
  // A TAB is not a blank here and stays.
  EXPECT_EQ(trimBlanks("\ta\t"), "\ta\t");
}

}  // namespace
}  // namespace profiler
