/*
 * Subclasses a list box or list view to handle its copy keys and context menu ahead of the
 * control's own procedure. Both routes gather rows through linesOf, which asks the window class
 * which messages to use, and pass one string to putOnClipboard. Nothing is stored per control.
 */
#include "faces/win32/copyable_lines.h"

// Needs the types of windows.h above.
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "faces/win32/key_state.h"
#include "faces/win32/window_text.h"

namespace profiler {
namespace {

constexpr UINT_PTR kLinesSubclassId = 3;
constexpr UINT kCopyCommand = 1;
constexpr UINT kCopyAllCommand = 2;

void putOnClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  // The terminating null counts too, as CF_UNICODETEXT ends there: "ab" takes (2 + 1) * 2 = 6
  // bytes.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = GlobalLock(memory)) {
      std::memcpy(target, text.c_str(), bytes);
      GlobalUnlock(memory);
      // Once the clipboard accepts the memory the system owns it; it is freed here only when
      // refused.
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

bool isListView(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return lstrcmpiW(name, WC_LISTVIEWW) == 0;
}

// One row of a list view, its cells separated by TAB.
std::wstring listViewLine(HWND hwnd, int row) {
  // At least one column, so a view whose header reports none still gives its items' text.
  const int columns = std::max(1, Header_GetItemCount(ListView_GetHeader(hwnd)));
  std::wstring line;
  for (int column = 0; column < columns; ++column) {
    if (column > 0) line += L'\t';
    line += listViewText(hwnd, row, column);
  }
  return line;
}

// A list box line as copied: the whole text a detailed item keeps in its data, else its line.
std::wstring listBoxCopy(HWND hwnd, int row) {
  const LRESULT data = SendMessageW(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
  // Nonzero item data must point to a live std::wstring; zero marks a plain line.
  if (data != LB_ERR && data != 0) return *reinterpret_cast<const std::wstring*>(data);
  return listBoxText(hwnd, row);
}

std::wstring linesOf(HWND hwnd, bool selectedOnly) {
  const bool listView = isListView(hwnd);
  const int rows = listView ? ListView_GetItemCount(hwnd)
                            : static_cast<int>(SendMessageW(hwnd, LB_GETCOUNT, 0, 0));
  auto selected = [&](int row) {
    // LB_GETSEL answers LB_ERR, which is negative, on failure: only a positive result means
    // selected.
    return listView ? ListView_GetItemState(hwnd, row, LVIS_SELECTED) != 0
                    : SendMessageW(hwnd, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0;
  };
  std::wstring text;
  // A flag, not text.empty(), so that an empty first row keeps its line break: "" and "b" give
  // "\r\nb".
  bool first = true;
  for (int row = 0; row < rows; ++row) {
    if (selectedOnly && !selected(row)) continue;
    if (!first) text += L"\r\n";
    first = false;
    text += listView ? listViewLine(hwnd, row) : listBoxCopy(hwnd, row);
  }
  return text;
}

void selectAllLines(HWND hwnd) {
  if (isListView(hwnd)) {
    // Index -1 applies the state to every item.
    ListView_SetItemState(hwnd, -1, LVIS_SELECTED, LVIS_SELECTED);
  } else {
    const LRESULT count = SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
    if (count > 0) SendMessageW(hwnd, LB_SELITEMRANGEEX, 0, static_cast<LPARAM>(count - 1));
  }
}

void showCopyMenu(HWND hwnd, LPARAM lParam) {
  // Screen coordinates are negative on a monitor left of or above the primary one: the cast turns
  // 0xFFF6 into -10, not 65526.
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (lParam == -1) {  // from the keyboard: at the control's corner
    RECT rect;
    GetWindowRect(hwnd, &rect);
    at = {rect.left + 4, rect.top + 4};
  }
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  AppendMenuW(menu, MF_STRING, kCopyCommand, L"&Copy");
  AppendMenuW(menu, MF_STRING, kCopyAllCommand, L"Copy &All");
  // TPM_RETURNCMD returns the choice here instead of sending WM_COMMAND; a dismissed menu gives 0,
  // which matches neither command.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  if (chosen == kCopyCommand || chosen == kCopyAllCommand)
    putOnClipboard(hwnd, linesOf(hwnd, chosen == kCopyCommand));
}

LRESULT CALLBACK linesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
  switch (message) {
    case WM_KEYDOWN:
      if (keyHeld(VK_CONTROL) && wParam == 'A') {
        selectAllLines(hwnd);
        return 0;
      }
      if (keyHeld(VK_CONTROL) && wParam == 'C') {
        putOnClipboard(hwnd, linesOf(hwnd, true));
        return 0;
      }
      break;
    // Handling WM_KEYDOWN does not stop the character message that TranslateMessage has already
    // posted for the same key.
    case WM_CHAR:
      // The characters Ctrl+A and Ctrl+C type are not a search for a line.
      if (wParam == 1 || wParam == 3) return 0;
      break;
    case WM_CONTEXTMENU:
      showCopyMenu(hwnd, lParam);
      return 0;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void makeLinesCopyable(HWND control) {
  // The id keeps this subclass apart from others on the same control, such as the item tooltips'
  // one.
  SetWindowSubclass(control, &linesProc, kLinesSubclassId, 0);
}

}  // namespace profiler
