#pragma once
// Whether the window can open a display here, asked before Qt is: Qt aborts when the display it
// is told of does not answer. The launcher and the window program ask it alike, so that the window
// started either way says what to do and exits with kExitUsage.

#include <optional>
#include <string>

namespace profiler {

/// What to print to standard error when no display can take the window, its lines ending in
/// LF and each naming `program`; nothing when one can.
std::optional<std::string> windowDisplayProblem(const std::string& program);

}  // namespace profiler
