#pragma once
// --read of many reports as JSON Lines: each report one line of standard output, in the order of
// the paths given and of the names in each folder, read and converted on every core.

#include <cstddef>
#include <string>
#include <vector>

#include "app/headless_report.h"
#include "platform/platform.h"

namespace profiler {

/// Reports (files, or folders whose *_Trouble.txt reports are read in the order of their names)
/// as JSON Lines on `console.out`; a file that cannot be read whole is named on `console.err`
/// with its reasons and left out. `threads` workers convert (0: one for each core), at most a
/// few reports a worker ahead of the one being written. The exit status: written, or not
/// written when a file was left out or the output failed.
int readReportsAsJsonLines(const std::vector<std::string>& paths, Platform& platform,
                           ConsoleStreams& console, unsigned threads = 0);

/// The largest text --read takes for a report: one with every process of a busy machine is some
/// hundred kilobytes, and a file far larger is no report, refused before it fills the memory.
inline constexpr std::size_t kLargestReport = 16u << 20;

}  // namespace profiler
