/*
 * Keeps a native report view in step with its own records of the columns and of the row keys.
 * addRow() numbers each row through its item parameter; findRow() turns a key into that number and
 * asks the control where the row stands now. The other row calls take such a position, which a
 * later insert into a sorted view can shift. Widths cross the interface in twips and reach the
 * control in pixels.
 */
#include "faces/win32/win32_list_view.h"

// Needs the types of windows.h above.
#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "faces/win32/window_text.h"
#include "platform/win32/text.h"

namespace profiler {

using win32::utf8FromWide;
using win32::wideFromUtf8;

void Win32ListView::clearRows() {
  ListView_DeleteAllItems(hwnd_);
  // The keys must go with the rows: parameters count from zero again, and an old entry would lead
  // to a new row.
  keys_.clear();
  firstWithKey_.clear();
}

void Win32ListView::clearColumns() {
  // Goes from the last column to the first, so the index stays equal to the size of columns_ less
  // one.
  while (!columns_.empty()) {
    ListView_DeleteColumn(hwnd_, static_cast<int>(columns_.size()) - 1);
    columns_.pop_back();
  }
}

void Win32ListView::addColumn(const ListViewColumn& column) {
  std::wstring header = wideFromUtf8(column.header);
  LVCOLUMNW lvc{};
  lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  lvc.pszText = header.data();
  // A column without a width gets 1440 twips, one inch: 96 pixels at 96 dpi.
  lvc.cx = twipsToPixels(column.widthTwips.value_or(1440.0), dpi_);
  lvc.iSubItem = static_cast<int>(columns_.size());
  SendMessageW(hwnd_, LVM_INSERTCOLUMNW, columns_.size(), reinterpret_cast<LPARAM>(&lvc));
  columns_.push_back(column);
}

ListViewColumn Win32ListView::column(int index) const {
  ListViewColumn c = columns_.at(static_cast<size_t>(index));
  // The width comes from the control, because dragging or autoSizeColumn() changes it without
  // touching columns_.
  c.widthTwips = pixelsToTwips(ListView_GetColumnWidth(hwnd_, index), dpi_);
  return c;
}

void Win32ListView::setSorted(bool sorted) {
  LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  style =
      sorted ? (style | LVS_SORTASCENDING) : (style & ~static_cast<LONG_PTR>(LVS_SORTASCENDING));
  SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
}

int Win32ListView::addRow(const std::string& key, const std::string& text) {
  // Empty keys may repeat, others may not. The check comes before any change, so a refused row
  // leaves no trace.
  if (!key.empty() && findRow(key)) throw std::invalid_argument("key is not unique: " + key);
  std::wstring wide = wideFromUtf8(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = rowCount();
  item.pszText = wide.data();
  // Rows are found by key through their parameter: a sorted view moves them.
  item.lParam = static_cast<LPARAM>(keys_.size());
  // emplace keeps an existing entry, so of several rows with an empty key the first one added is
  // found.
  firstWithKey_.emplace(key, keys_.size());
  keys_.push_back(key);
  // The control's answer is the real position: a sorted view may place the row elsewhere than at
  // iItem.
  return static_cast<int>(SendMessageW(hwnd_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

int Win32ListView::rowCount() const { return ListView_GetItemCount(hwnd_); }

std::optional<int> Win32ListView::findRow(const std::string& key) const {
  auto found = firstWithKey_.find(key);
  if (found == firstWithKey_.end()) return std::nullopt;
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = static_cast<LPARAM>(found->second);
  // Starting from -1 makes the search begin with the first row.
  LRESULT row =
      SendMessageW(hwnd_, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
  if (row >= 0) return static_cast<int>(row);
  return std::nullopt;
}

void Win32ListView::setRowText(int row, const std::string& text) { setCell(row, 0, text); }

void Win32ListView::setSubItem(int row, int subItem, const std::string& text) {
  if (subItem < 1) throw std::out_of_range("sub-items start at 1");
  setCell(row, subItem, text);
}

std::string Win32ListView::subItem(int row, int subItem) const {
  checkRow(row);
  return utf8FromWide(listViewText(hwnd_, row, subItem));
}

double Win32ListView::widthTwips() const {
  RECT client;
  GetClientRect(hwnd_, &client);
  int width = client.right - client.left;
  // A visible scroll bar is already outside the client area. Taking off a hidden one gives the
  // same width either way: 400 pixels without a bar 17 wide, or 383 with it, both give 383.
  if ((GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VSCROLL) == 0)
    width -= GetSystemMetrics(SM_CXVSCROLL);
  return pixelsToTwips(std::max(width, 0), dpi_);
}

void Win32ListView::autoSizeColumn(int index) {
  // Fits the wider of header and cell texts; the last column is stretched over the width that is
  // left.
  ListView_SetColumnWidth(hwnd_, index, LVSCW_AUTOSIZE_USEHEADER);
}

void Win32ListView::checkRow(int row) const {
  if (row < 0 || row >= rowCount()) throw std::out_of_range("no such row");
}

void Win32ListView::setCell(int row, int column, const std::string& text) {
  checkRow(row);
  std::wstring wide = wideFromUtf8(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(hwnd_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace profiler
