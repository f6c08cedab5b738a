/*
 * Asks Windows for the primary display's settings as stored in the registry, which can differ from
 * the mode now on screen.
 */
#include "platform/display/display_win32.h"

#include <windows.h>

namespace profiler {

Expected<DisplayMode> Win32Display::currentMode() {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &mode)) {
    return failure(ErrorKind::Failed, "EnumDisplaySettingsA failed");
  }
  return DisplayMode{mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel,
                     mode.dmDisplayFrequency};
}

}  // namespace profiler
