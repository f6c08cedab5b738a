#pragma once
// What the headless program says on standard error, and how it knows standard output took what
// it wrote: one form for --report and --read, one file or many.

#include <string>
#include <string_view>

#include "app/headless_report.h"
#include "common/expected.h"
#include "report/report_json.h"

namespace profiler {

/// "computer-profiler: " and the message, its control characters and stray bytes shown as the
/// report shows them, so that a file's name can never make a line of its own.
std::string consoleLine(std::string_view message);
void tell(ConsoleStreams& console, std::string_view message);

/// Why a file could not be read; the Linux reader names the file in front of its reason, and the
/// file is named once.
std::string_view readFailure(const std::string& path, const PlatformError& error);

/// The notes of a report that was read (bytes kept as escapes, lines left out), each naming the
/// file, as lines for standard error.
std::string notesOf(const std::string& path, const ReportReading& read);

/// Whether standard output took everything; a reader that went away early is no failure.
bool outputWritten(ConsoleStreams& console, std::string_view what);

}  // namespace profiler
