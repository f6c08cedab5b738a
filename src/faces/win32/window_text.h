#pragma once
// Text read from and written to native controls, as UTF-8 inside and UTF-16 at the controls.

#include <windows.h>

#include <string>

namespace profiler {

/// The text with every bare LF made CR LF: edit and static controls break lines only at CR LF.
std::wstring withCrLf(const std::string& text);

/// A window's text (a caption, an edit control's content).
std::string windowText(HWND hwnd);

/// The text of one cell of a list view; column 0 is the row's own text.
std::wstring listViewText(HWND listView, int row, int column);

/// The text of one line of a list box.
std::wstring listBoxText(HWND listBox, int row);

}  // namespace profiler
