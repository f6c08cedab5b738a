#pragma once
// One native control of the layout, made and wrapped by its kind.

#include "faces/win32/win32_window.h"

namespace profiler {

/// Creates the control on the tab control, wraps it for the toolkit and keeps both in the window;
/// std::runtime_error when the system refuses the control.
void makeControl(Win32Toolkit::Impl& window, const ControlLayout& control, int id);

}  // namespace profiler
