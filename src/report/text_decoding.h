#pragma once
// How the bytes of a report read back stand for characters. A report is UTF-8 (Linux, or Windows
// with a byte-order mark) or in the ANSI code page (Windows): one damaged byte must not turn a
// UTF-8 report into Windows-1252 and garble every other letter, so the choice rests on whether
// the text holds UTF-8 sequences at all, and a damaged line is named instead.

#include <string>
#include <string_view>
#include <vector>

#include "report/json_writer.h"

namespace profiler::report_text {

struct TextDecoding {
  TextEncoding encoding = TextEncoding::Utf8;
  /// In UTF-8, "line N: ..." for each of the first kNamedSkippedLines lines that hold bytes that
  /// are no UTF-8 (they are read with those bytes as "\xHH"), then one note counting the others.
  std::vector<std::string> notes;
};

/// UTF-8 when `marked` (the text came after a byte-order mark) or when the text holds at least
/// one well-formed multi-byte UTF-8 sequence; Windows-1252 when it holds none (an ASCII text
/// reads the same either way).
TextDecoding decodingOf(std::string_view text, bool marked);

}  // namespace profiler::report_text
