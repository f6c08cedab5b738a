#pragma once
// The problem report as JSON, built from the report's text: the same reader serves a report that
// was just written and one read back from a file, so the two can never disagree.
// docs/report-json.md describes the document.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/json_writer.h"

namespace profiler {

/// Damaged lines named one by one in `ReportReading::skipped`; the rest are counted in one note.
inline constexpr std::size_t kNamedSkippedLines = 20;

/// What reading a report's text found besides the JSON itself.
struct ReportReading {
  /// Why the text is no report, and its line (1-based); `error` is empty when it is one.
  std::size_t errorLine = 0;
  std::string error;
  /// Notes for a partial result, in the text's order: "line N: ..." for each of the first
  /// kNamedSkippedLines lines that were left out, one note that counts the others, then one for
  /// a last line that was cut short.
  std::vector<std::string> skipped;
  /// Notes for lines that were read whole but hold bytes that are no UTF-8 in a UTF-8 text: "line
  /// N: ..." for each of the first kNamedSkippedLines, then one note that counts the others. The
  /// JSON holds each such byte as the report's writer shows one ("\xE9").
  std::vector<std::string> notUtf8;
};

struct ReportJson : ReportReading {
  /// The JSON document (ASCII only, every other character escaped), ending with a line break;
  /// unset when the text is no report.
  std::optional<std::string> json;
};

/// Receives the JSON document piece by piece, in order.
using JsonSink = std::function<void(std::string_view)>;

/// Converts a report's text: UTF-8 after a byte-order mark (which is dropped) or when it holds a
/// multi-byte UTF-8 sequence, else Windows-1252 (report_text::decodingOf). Lines end with CR LF
/// or LF.
ReportJson reportTextToJson(std::string_view text);

/// How a document is written beyond its sections.
struct JsonForm {
  JsonLayout layout = JsonLayout::Indented;
  /// When set, the document's first member: "File", the report's file name (UTF-8, a byte that is
  /// not as "\xHH") without its folder, as each line of a JSON Lines stream of many reports holds
  /// it.
  std::optional<std::string_view> file;
};

/// The same conversion, the document handed to `write` in pieces as it is made, so that it is
/// never held whole: besides the text, the reader keeps at most 8 bytes for each line of the
/// section it reads and 24 for each banner it does not know. Nothing is written when the text is
/// no report.
ReportReading writeReportJson(std::string_view text, const JsonSink& write,
                              const JsonForm& form = {});

/// The JSON file's path beside the text report: "..._Trouble.txt" becomes "..._Trouble.json".
std::string jsonPathFor(std::string_view reportPath);

}  // namespace profiler
