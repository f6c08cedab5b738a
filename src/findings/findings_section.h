#pragma once
// The Findings section of the report, and the counts the window and the headless run show.

#include <cstddef>
#include <string>
#include <vector>

#include "findings/finding_rules.h"
#include "report/report_line.h"

namespace profiler {

struct FindingCounts {
  std::size_t problems = 0;
  std::size_t warnings = 0;
  std::size_t notes = 0;
};

FindingCounts countFindings(const std::vector<Finding>& findings);

/// "Findings: 2 problems, 1 warning, 0 notes"; "No problems found." when there are none.
std::string findingsSummary(const FindingCounts& counts);

/// The banner, then one line a finding, or the one line that says nothing was found.
void writeFindingsSection(const std::vector<Finding>& findings, const ReportLineSink& print);

/// A finding whole, as copied from the window's list: "Problem: " and its text.
std::string findingListText(const Finding& finding);

/// A finding as the window's list shows it on one line: "Problem: " and its first sentence.
std::string findingListLine(const Finding& finding);

}  // namespace profiler
