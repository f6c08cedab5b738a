#include "findings/findings_section.h"

#include "common/number_format.h"
#include "report/report_banner.h"

namespace profiler {
namespace {

// Only a count of 1 takes the singular, so zero reads "0 notes".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  return decimal(static_cast<std::uint64_t>(count)) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

FindingCounts countFindings(const std::vector<Finding>& findings) {
  FindingCounts counts;
  for (const Finding& found : findings) {
    switch (found.level) {
      case finding::Level::Problem:
        ++counts.problems;
        break;
      case finding::Level::Warning:
        ++counts.warnings;
        break;
      case finding::Level::Note:
        ++counts.notes;
        break;
    }
  }
  return counts;
}

std::string findingsSummary(const FindingCounts& counts) {
  // Notes count too: a single note is enough to give the counted form instead of the "nothing
  // found" text.
  if (counts.problems + counts.warnings + counts.notes == 0) {
    return std::string(finding::kNoProblemsFound);
  }
  return "Findings: " + counted(counts.problems, "problem", "problems") + ", " +
         counted(counts.warnings, "warning", "warnings") + ", " +
         counted(counts.notes, "note", "notes");
}

void writeFindingsSection(const std::vector<Finding>& findings, const ReportLineSink& print) {
  print(fixedLine(framedBanner(banner::kFindings)));
  // The banner is printed even when there are no findings, so the section always has at least two
  // lines.
  if (findings.empty()) print(fixedLine(std::string(finding::kNoProblemsFound)));
  for (const Finding& found : findings) print(finding::findingLine(found.level, found.text));
}

std::string findingListText(const Finding& finding) {
  return std::string(finding::levelWord(finding.level)) + ": " + finding.text;
}

std::string findingListLine(const Finding& finding) {
  return std::string(finding::levelWord(finding.level)) + ": " + finding.headline;
}

}  // namespace profiler
