#pragma once
// A status bar tells assistive technology it is one: Windows' oleacc knows the class by its name,
// but an oleacc without a proxy for it (Wine's) calls it a client area, and a screen reader then
// does not treat its changes as a status. The control answers WM_GETOBJECT with the standard
// accessible object, its role made the status bar's.

#include <windows.h>

namespace profiler {

void announceStatusRole(HWND statusBar);

}  // namespace profiler
