#pragma once
// What a command line asks the program for: the window, the headless run, or a text and an exit.
// The Linux launcher and the Windows program decide it here, the same way; each then does it
// with its own system's means.

#include <ostream>
#include <string>
#include <vector>

namespace profiler {

enum class FaceAction {
  Window,    ///< no arguments
  Headless,  ///< --report or --read: the headless face gets every argument
  Help,      ///< print the text to standard output, exit 0
  Version,   ///< print the text to standard output, exit 0
  Usage,     ///< an argument nothing takes: print the text to standard error, exit kExitUsage
};

/// Windows commands also take "/?" for help.
enum class CommandLineStyle { Posix, Windows };

struct FaceChoice {
  FaceAction action = FaceAction::Window;
  std::string text;  ///< what Help, Version and Usage print; empty otherwise
};

/// Help and version win wherever they stand; then --report, --read or --read=FILE anywhere makes
/// the run headless; any other argument is a usage error named by the first argument.
FaceChoice chooseFace(const std::vector<std::string>& args, CommandLineStyle style);

/// Prints the text of a Help, Version or Usage choice where it belongs, flushed, and returns the
/// exit status.
int answerWithText(const FaceChoice& choice, std::ostream& out, std::ostream& err);

}  // namespace profiler
