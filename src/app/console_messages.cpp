/*
 * Prefix, escaping and line end are all added in consoleLine, so the other functions hand it bare
 * text and anything they print stays one line per message.
 */
#include "app/console_messages.h"

#include <ostream>

#include "common/visible_text.h"

namespace profiler {

std::string consoleLine(std::string_view message) {
  return "computer-profiler: " + visibleText(std::string(message)) + "\n";
}

void tell(ConsoleStreams& console, std::string_view message) {
  console.err << consoleLine(message);
}

std::string_view readFailure(const std::string& path, const PlatformError& error) {
  // The result is a view into error.message, so it is valid only while error lives.
  std::string_view why = error.message;
  if (why.starts_with(path + ": ")) why.remove_prefix(path.size() + 2);
  return why;
}

std::string notesOf(const std::string& path, const ReportReading& read) {
  std::string lines;
  for (const auto* notes : {&read.notUtf8, &read.skipped}) {
    for (const std::string& note : *notes) lines += consoleLine(path + ": " + note);
  }
  return lines;
}

bool outputWritten(ConsoleStreams& console, std::string_view what) {
  // Buffered text can fail as late as this flush, so the stream's state is tested after it.
  console.out << std::flush;
  if (console.out || (console.outReaderGone && console.outReaderGone())) return true;
  tell(console, std::string(what) + " could not all be written to standard output");
  return false;
}

}  // namespace profiler
