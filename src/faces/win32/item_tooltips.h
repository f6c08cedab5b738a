#pragma once
// A list box whose items stand for longer texts (Win32ListBox::addDetailedItem keeps each one's
// in its item data) shows the text of the item under the mouse as a tooltip.

#include <windows.h>

namespace profiler {

void showItemDetailsAsTooltips(HWND list, HINSTANCE instance);

}  // namespace profiler
