/*
 * Sizes and paints the items of an owner-drawn list box so that long texts break into several
 * lines. Measuring settles an item's height; drawing later fills that rectangle and writes the
 * text into it. Both use the list's font, the same break flags and the same padding: if these
 * differed, lines would be cut off or gaps left.
 */
#include "faces/win32/wrapped_list.h"

#include <algorithm>
#include <string>

#include "faces/win32/window_text.h"

namespace profiler {
namespace {

constexpr int kPadding = 2;  // pixels around an item's text
constexpr UINT kLines = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
constexpr UINT kMostItemHeight = 255;  // what a variable list box takes

bool isWrappedList(HWND hwnd) {
  if (hwnd == nullptr) return false;
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  return lstrcmpiW(name, L"ListBox") == 0 && (style & kWrappedListStyle) == kWrappedListStyle;
}

// The width the text has: the list's inside, less a scroll bar that more items may bring.
int textWidth(HWND list) {
  RECT client{};
  GetClientRect(list, &client);
  const bool scrolls = (GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) != 0;
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  const bool shown = GetScrollBarInfo(list, OBJID_VSCROLL, &bar) != FALSE &&
                     (bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
  // A visible bar is already outside the client area, so only a hidden one is reserved: 200 pixels
  // with a 17 pixel bar to come give 200 - 17 - 4 = 179.
  const int scrollBar = scrolls && !shown ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  return std::max(1, static_cast<int>(client.right) - scrollBar - 2 * kPadding);
}

}  // namespace

bool measureWrappedItem(HWND parent, MEASUREITEMSTRUCT& item) {
  if (item.CtlType != ODT_LISTBOX) return false;
  // The measure message carries no window handle, only the control's ID, so IDs must be unique
  // among the parent's children.
  HWND list = GetDlgItem(parent, static_cast<int>(item.CtlID));
  if (!isWrappedList(list)) return false;
  // The item's string comes with the message while it is being added.
  std::wstring text = item.itemData != 0 ? reinterpret_cast<const wchar_t*>(item.itemData)
                                         : listBoxText(list, static_cast<int>(item.itemID));
  HDC dc = GetDC(list);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  RECT bounds{0, 0, textWidth(list), 0};
  // DT_CALCRECT draws nothing and only extends the bounds; the space gives an empty item the
  // height of one line.
  DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &bounds, kLines | DT_CALCRECT);
  SelectObject(dc, before);
  ReleaseDC(list, dc);
  // Two lines of 16 pixels give 32 + 4 = 36; a result above 255 is capped, and drawing clips the
  // rest.
  item.itemHeight =
      std::min<UINT>(kMostItemHeight, static_cast<UINT>(bounds.bottom - bounds.top) + 2 * kPadding);
  return true;
}

bool drawWrappedItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_LISTBOX || !isWrappedList(item.hwndItem)) return false;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An item ID of -1 means an empty list: there is no text to fetch, but the focus still shows.
  if (item.itemID != static_cast<UINT>(-1)) {
    const std::wstring text = listBoxText(item.hwndItem, static_cast<int>(item.itemID));
    HGDIOBJ before = SelectObject(
        item.hDC, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT inside = item.rcItem;
    InflateRect(&inside, -kPadding, -kPadding);
    DrawTextW(item.hDC, text.c_str(), -1, &inside, kLines);
    SelectObject(item.hDC, before);
  }
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
  return true;
}

}  // namespace profiler
