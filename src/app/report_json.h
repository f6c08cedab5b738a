#pragma once
// The problem report as JSON, built from the report's text: the same reader serves a report that
// was just written and one read back from a file, so the two can never disagree.
// docs/report-json.md describes the document.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profiler {

struct ReportJson {
  /// The JSON document (ASCII only, every other character escaped), ending with a line break;
  /// unset when the text is no report.
  std::optional<std::string> json;
  /// Why the text is no report, and its line (1-based), when `json` is unset.
  std::size_t errorLine = 0;
  std::string error;
  /// One note ("line N: ...") per line that was left out of a partial result.
  std::vector<std::string> skipped;
};

/// Converts a report's text: UTF-8 (a byte-order mark is dropped), or Windows-1252 when the bytes
/// are not UTF-8. Lines end with CR LF or LF.
ReportJson reportTextToJson(std::string_view text);

/// The JSON file's path beside the text report: "..._Trouble.txt" becomes "..._Trouble.json".
std::string jsonPathFor(std::string_view reportPath);

}  // namespace profiler
