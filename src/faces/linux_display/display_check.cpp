/*
 * Finds out, from the environment and by trying the X display, whether a window could open, and
 * words the message if not. windowDisplayProblem first asks whether anything names a display, then
 * whether the X server answers; a Wayland display or a platform other than xcb is not tried.
 */
#include "faces/linux_display/display_check.h"

#include <cstdlib>

#include "platform/linux/x11_libraries.h"

namespace profiler {
namespace {

// A variable set to nothing counts as unset.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    if (!variable(name).empty()) return true;
  }
  return false;
}

// The X display Qt would open: DISPLAY, unless a Wayland display or another platform is named.
bool x11DisplayUnreachable() {
  const std::string platform = variable("QT_QPA_PLATFORM");
  if (variable("DISPLAY").empty() || !variable("WAYLAND_DISPLAY").empty()) return false;
  // The prefix match keeps "xcb:" followed by options on the X path.
  if (!platform.empty() && platform.rfind("xcb", 0) != 0) return false;
  return x11DisplayOpens(nullptr) == false;
}

}  // namespace

std::optional<std::string> windowDisplayProblem(const std::string& program) {
  const std::string headless =
      "Run 'computer-profiler --report' to create the problem report in this terminal.\n";
  if (!hasDisplay()) return program + ": no display is available for the window.\n" + headless;
  if (x11DisplayUnreachable()) {
    return program + ": the display " + variable("DISPLAY") +
           " cannot be opened: no X server answers there.\n" + headless;
  }
  return std::nullopt;
}

}  // namespace profiler
