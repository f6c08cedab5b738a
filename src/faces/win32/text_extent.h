#pragma once
// How wide text is drawn in a control's font, in pixels.

#include <windows.h>

#include <string>

namespace profiler {

/// The size a static control draws the text in, all its lines; an empty text has no width.
SIZE textExtent(HWND hwnd, HFONT font, const std::wstring& text);

/// The width of one line of text.
int lineWidth(HWND hwnd, HFONT font, const std::wstring& text);

/// The font's average character width as list boxes count their tab stops (in quarters of it).
int averageCharWidth(HWND hwnd, HFONT font);

}  // namespace profiler
