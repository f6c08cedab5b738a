/*
 * Checks the two ways findings are reported: the section with one line per finding, and the
 * one-line summary of counts by level. The section is captured as text through a line callback;
 * the summary is built by passing countFindings' result to findingsSummary.
 */
#include "findings/findings_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_line.h"

namespace profiler {
namespace {

using finding::Level;

std::string sectionOf(const std::vector<Finding>& findings) {
  std::string text;
  // Lines arrive without an ending; the CRLF is added here.
  writeFindingsSection(findings, [&](const ReportLine& line) { text += line.text() + "\r\n"; });
  return text;
}

TEST(FindingsSection, ListsEachFindingUnderItsBannerOrSaysNothingWasFound) {
  EXPECT_EQ(sectionOf({}), "\r\n\r\n***** Findings ******\r\n\r\n\r\nNo problems found.\r\n");
  // Both texts of each finding are the same, so the result does not depend on which one is
  // written. The rule ids do not appear in the output.
  EXPECT_EQ(sectionOf({{Level::Problem, "r1", "Muted.", "Muted."},
                       {Level::Warning, "r2", "Full.", "Full."},
                       {Level::Note, "r3", "Offline.", "Offline."}}),
            "\r\n\r\n***** Findings ******\r\n\r\n\r\nProblem:\tMuted.\r\nWarning:\tFull.\r\n"
            "Note:\tOffline.\r\n");
}

TEST(FindingsSection, CountsByLevel) {
  struct Case {
    const char* name;
    std::vector<Level> levels;
    std::string expected;
  };
  // Zero takes the plural, and a level without findings is still listed unless all three are zero.
  const Case cases[] = {
      {"none", {}, "No problems found."},
      {"one of each",
       {Level::Problem, Level::Warning, Level::Note},
       "Findings: 1 problem, 1 warning, 1 note"},
      {"plural and zero",
       {Level::Problem, Level::Problem, Level::Note, Level::Note},
       "Findings: 2 problems, 0 warnings, 2 notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> findings;
    for (Level level : c.levels) findings.push_back({level, "r", "t", "t"});
    EXPECT_EQ(findingsSummary(countFindings(findings)), c.expected);
  }
}

}  // namespace
}  // namespace profiler
