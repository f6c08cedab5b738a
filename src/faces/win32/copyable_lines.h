#pragma once
// Copying from the lists and list views: Ctrl+A selects every line, Ctrl+C copies the selected
// ones, and the context menu offers "Copy" and "Copy All". Columns are separated by TAB, lines by
// CR LF.

#include <windows.h>

namespace profiler {

/// Gives a list box or a list view the keys and the context menu above.
void makeLinesCopyable(HWND control);

}  // namespace profiler
