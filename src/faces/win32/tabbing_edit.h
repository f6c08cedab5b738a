#pragma once
// A multi-line edit control keeps Enter for new lines but lets Tab and Shift+Tab move the focus
// on, as the single-line boxes do.

#include <windows.h>

namespace profiler {

void letTabLeave(HWND multiLineEdit);

}  // namespace profiler
