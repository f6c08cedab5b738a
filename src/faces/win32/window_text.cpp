/*
 * Reads text out of native controls and prepares text for them. The readers let the control fill a
 * buffer with room for the terminating null, then cut the buffer to the count the control
 * returned, so a failed or negative count ends as an empty string.
 */
#include "faces/win32/window_text.h"

// Needs the types of windows.h above.
#include <commctrl.h>

#include <algorithm>

#include "platform/win32/text.h"

namespace profiler {

std::wstring withCrLf(const std::string& text) {
  std::wstring wide = win32::wideFromUtf8(text);
  std::wstring out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    // Looks back in the input, not the output: "a\nb" becomes "a\r\nb", while "a\r\nb" passes
    // through unchanged.
    if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) out.push_back(L'\r');
    out.push_back(wide[i]);
  }
  return out;
}

std::string windowText(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return win32::utf8FromWide(text);
}

std::wstring listViewText(HWND listView, int row, int column) {
  // LVM_GETITEMTEXT tells no length: a buffer the text fills to the end may have cut it, so it
  // grows until the text fits (or reaches 64 Ki characters).
  std::wstring buffer(256, L'\0');
  while (true) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    LRESULT length = SendMessageW(listView, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                  reinterpret_cast<LPARAM>(&item));
    // With 256 characters, a returned length of 254 is taken as whole and 255 as possibly cut. The
    // sizes tried are 256, 1024, 4096, 16384 and 65536; the last is accepted even when full.
    if (length < static_cast<LRESULT>(buffer.size()) - 1 || buffer.size() >= 65536) {
      buffer.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
      return buffer;
    }
    buffer.resize(buffer.size() * 4);
  }
}

std::wstring listBoxText(HWND listBox, int row) {
  LRESULT length = SendMessageW(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  // LB_ERR is -1, so a bad row leaves room for the null alone.
  std::wstring line(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
  LRESULT copied = SendMessageW(listBox, LB_GETTEXT, static_cast<WPARAM>(row),
                                reinterpret_cast<LPARAM>(line.data()));
  line.resize(static_cast<size_t>(std::max<LRESULT>(copied, 0)));
  return line;
}

}  // namespace profiler
