#pragma once
// The readers of the report's sections: each takes a section's lines (without its banner and the
// empty lines around them) and writes the section's JSON value, noting the lines it leaves out.

#include <optional>
#include <string_view>

#include "report/json_writer.h"
#include "report/reading_notes.h"
#include "report/text_lines.h"

namespace profiler::report_text {

/// How a section is read, by its banner.
enum class Reader {
  Header,
  Settings,
  Mixer,
  Profile,
  SystemInfo,
  Processes,
  Bios,
  Findings,
  Details,
  Unknown
};

/// The typed texts under the first banner: the hidden kinds, the name, description, triggers.
void writeHeader(JsonWriter& json, std::string_view text, Range body, Notes& notes);
struct ReportSeparators;

/// "Label:\tvalue" lines (settings, System Info, BIOS, and sections the reader does not know);
/// sizes are read with `separators`.
void writeLabelled(JsonWriter& json, std::string_view text, Range body, Reader reader,
                   const ReportSeparators& separators, Notes& notes);
/// "Label = value" lines padded to one column, and "-----" dividers; `separators` takes the
/// decimal and thousands separators the section names.
void writeProfile(JsonWriter& json, std::string_view text, Range body, ReportSeparators& separators,
                  Notes& notes);
/// The report's details (`body`, or nothing for a report without them) as members of the
/// document that holds them, each there in every report, the format first.
void writeDetails(JsonWriter& json, std::string_view text, std::optional<Range> body, Notes& notes);
/// Process names, one a line, and the closing count.
void writeProcesses(JsonWriter& json, std::string_view text, Range body);
/// The mixer listing: destinations, their details and their sources.
void writeMixer(JsonWriter& json, std::string_view text, Range body, Notes& notes);
/// "Level:\ttext" lines, or the one line that says nothing was found: an array of findings, each
/// with its level, its text and the rule whose text it is ("" for a text of no rule known here).
void writeFindings(JsonWriter& json, std::string_view text, Range body, Notes& notes);

}  // namespace profiler::report_text
