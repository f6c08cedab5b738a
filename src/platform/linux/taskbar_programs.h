#pragma once
// The X11 equivalent of Windows' count of programs with a taskbar button.

#include <cstdint>
#include <optional>

namespace profiler {

/// The number of distinct applications (WM_CLASS class names) among the window manager's client
/// windows that a taskbar shows. Nothing without an X11 session (no DISPLAY, a Wayland
/// session, no window manager list). libX11 is loaded only when there is a display to ask.
std::optional<std::uint64_t> countTaskbarPrograms();

}  // namespace profiler
