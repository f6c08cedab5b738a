#pragma once
// libX11 and libXrandr, loaded when a display is first asked about; one libX11 table serves the
// display mode and the taskbar's programs alike.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
// Xlib's Status is a macro for int, which would take the name of the program's own Status type
// (common/expected.h) from every file included after this one.
#undef Status

#include <optional>

#include "platform/linux/loaded_library.h"

namespace profiler {

#define PROFILER_XLIB_FUNCTIONS(X) \
  X(XCloseDisplay)                 \
  X(XDefaultDepth)                 \
  X(XDefaultRootWindow)            \
  X(XDefaultScreen)                \
  X(XDisplayHeight)                \
  X(XDisplayWidth)                 \
  X(XFree)                         \
  X(XGetClassHint)                 \
  X(XGetTransientForHint)          \
  X(XGetWindowProperty)            \
  X(XInternAtom)                   \
  X(XOpenDisplay)                  \
  X(XRootWindow)                   \
  X(XSetErrorHandler)

#define PROFILER_XRANDR_FUNCTIONS(X) \
  X(XRRFreeCrtcInfo)                 \
  X(XRRFreeOutputInfo)               \
  X(XRRFreeScreenResources)          \
  X(XRRGetCrtcInfo)                  \
  X(XRRGetOutputInfo)                \
  X(XRRGetOutputPrimary)             \
  X(XRRGetScreenResourcesCurrent)

struct XlibLibrary {
  PROFILER_XLIB_FUNCTIONS(PROFILER_FUNCTION_POINTER)
};

struct XrandrLibrary {
  PROFILER_XRANDR_FUNCTIONS(PROFILER_FUNCTION_POINTER)
};

/// libX11.so.6, loaded once per process; nullptr when it, or one of the functions, is missing.
const XlibLibrary* xlibLibrary();
/// Whether an X server answers on the display named (DISPLAY when nullptr): nullopt when libX11
/// is not there to ask.
std::optional<bool> x11DisplayOpens(const char* name);

/// libXrandr.so.2 the same way; nullptr without it (a display still has its root size).
const XrandrLibrary* xrandrLibrary();

}  // namespace profiler
