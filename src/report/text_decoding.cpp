#include "report/text_decoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/number_format.h"
#include "common/utf8.h"
#include "common/visible_text.h"
#include "report/reading_notes.h"
#include "report/report_json.h"

namespace profiler::report_text {

TextDecoding decodingOf(std::string_view text, bool marked) {
  TextDecoding decoding;
  bool sequenceSeen = marked;
  std::size_t damagedLines = 0;
  std::size_t lastDamagedLine = 0;
  // Lines are counted only up to each damaged byte: a sound text is one pass over its bytes.
  std::size_t counted = 0, line = 1;
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Char character = decodeUtf8(text, at);
    if (character.valid) {
      sequenceSeen = true;
    } else {
      line += static_cast<std::size_t>(
          std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                     text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
      counted = at;
      if (line != lastDamagedLine) {
        lastDamagedLine = line;
        if (++damagedLines <= kNamedSkippedLines) {
          decoding.notes.push_back(
              lineNote(line, "bytes that are no UTF-8 are kept as escapes, the first as " +
                                 visibleText(std::string(text.substr(at, character.length)))));
        }
      }
    }
    at += character.length;
  }
  if (!sequenceSeen && damagedLines > 0) {
    // No UTF-8 at all: a report in the ANSI code page, every byte a character of it.
    return {TextEncoding::Windows1252, {}};
  }
  if (damagedLines > kNamedSkippedLines) {
    const std::size_t more = damagedLines - kNamedSkippedLines;
    decoding.notes.push_back("and " + decimal(static_cast<std::uint64_t>(more)) + " more " +
                             (more == 1 ? "line" : "lines") +
                             " with bytes that are no UTF-8, not named one by one");
  }
  return decoding;
}

}  // namespace profiler::report_text
