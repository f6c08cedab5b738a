#include "platform/linux/x11_libraries.h"

#include <memory>

namespace profiler {
namespace {

std::unique_ptr<const XlibLibrary> loadXlib() {
  Expected<void*> loaded = loadLibrary("libX11.so.6");
  if (!loaded) return nullptr;
  void* library = *loaded;
  auto loadedTable = std::make_unique<XlibLibrary>();
  XlibLibrary& table = *loadedTable;
  bool complete = true;
  // Expands to one lookup per listed name; the macro refers to library, table and complete by
  // name, so these locals must keep their names.
  PROFILER_XLIB_FUNCTIONS(PROFILER_LOOK_UP)
  if (!complete) return nullptr;
  return loadedTable;
}

std::unique_ptr<const XrandrLibrary> loadXrandr() {
  Expected<void*> loaded = loadLibrary("libXrandr.so.2");
  if (!loaded) return nullptr;
  void* library = *loaded;
  auto loadedTable = std::make_unique<XrandrLibrary>();
  XrandrLibrary& table = *loadedTable;
  bool complete = true;
  PROFILER_XRANDR_FUNCTIONS(PROFILER_LOOK_UP)
  if (!complete) return nullptr;
  return loadedTable;
}

}  // namespace

const XlibLibrary* xlibLibrary() {
  // A failed load is remembered too, so later calls get nullptr without another attempt.
  static const std::unique_ptr<const XlibLibrary> loaded = loadXlib();
  return loaded.get();
}

std::optional<bool> x11DisplayOpens(const char* name) {
  const XlibLibrary* xlib = xlibLibrary();
  if (xlib == nullptr) return std::nullopt;
  Display* display = xlib->XOpenDisplay(name);
  if (display == nullptr) return false;
  xlib->XCloseDisplay(display);
  return true;
}

const XrandrLibrary* xrandrLibrary() {
  static const std::unique_ptr<const XrandrLibrary> loaded = loadXrandr();
  return loaded.get();
}

}  // namespace profiler
