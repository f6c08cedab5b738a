#pragma once
// The headless face: the same Form1 on the in-memory toolkit, driven from the command line.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace profiler {

struct ConsoleStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool inIsTerminal = false;  ///< a missing name or problem is asked for only on a terminal
  /// Whether a failed standard output failed because its reader went away (a pipe closed early,
  /// `| head`), which changes no status; unset, no failure is taken for that.
  std::function<bool()> outReaderGone;
};

/// kExitNotMailed: --email, the report was written but no e-mail program took it.
enum ExitCode { kExitWritten = 0, kExitNotWritten = 1, kExitUsage = 2, kExitNotMailed = 3 };

/// The text of --help.
std::string usageText();
std::string versionText();

/// Runs `--report` with the arguments that follow the program name.
int runHeadlessReport(const std::vector<std::string>& args, Platform& platform,
                      ConsoleStreams console);

}  // namespace profiler
