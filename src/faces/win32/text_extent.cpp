#include "faces/win32/text_extent.h"

#include <algorithm>

namespace profiler {
namespace {

// Runs the measure with the font selected into the control's device context.
template <class Measure>
auto withFont(HWND hwnd, HFONT font, Measure measure) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  auto result = measure(dc);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return result;
}

}  // namespace

SIZE textExtent(HWND hwnd, HFONT font, const std::wstring& text) {
  return withFont(hwnd, font, [&text](HDC dc) {
    // Labels may hold several lines: measure them the way the static control draws them.
    RECT rect{0, 0, 0, 0};
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX);
    return SIZE{text.empty() ? 0 : rect.right - rect.left, rect.bottom - rect.top};
  });
}

int lineWidth(HWND hwnd, HFONT font, const std::wstring& text) {
  return withFont(hwnd, font, [&text](HDC dc) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  });
}

int averageCharWidth(HWND hwnd, HFONT font) {
  static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int letters = withFont(hwnd, font, [](HDC dc) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, kLetters, 52, &size);
    return static_cast<int>(size.cx);
  });
  return std::max<int>(1, (letters / 26 + 1) / 2);
}

}  // namespace profiler
