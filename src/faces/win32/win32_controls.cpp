#include "faces/win32/win32_controls.h"

// Needs the types of windows.h above.
#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "faces/win32/text_extent.h"
#include "faces/win32/window_text.h"
#include "platform/win32/text.h"

namespace profiler {

using win32::utf8FromWide;
using win32::wideFromUtf8;

void Win32Label::setCaption(const std::string& text) {
  text_ = text;
  // Transparent labels leave their old text on the tab unless the tab repaints below it.
  invalidateBehind();
  std::wstring wide = withCrLf(accessKey_ != 0 ? captionWithAccessKey(text, accessKey_) : text);
  SetWindowTextW(hwnd_, wide.c_str());
  if (selectable_) {
    // An empty text is no stop for Tab.
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    style = text.empty() ? (style & ~static_cast<LONG_PTR>(WS_TABSTOP)) : (style | WS_TABSTOP);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
  }
  if (status_) {
    if (shownChange_) shownChange_();
    announce();
  }
  if (autoSize_) fitText(wide);
  invalidateBehind();
}

void Win32Label::fitText(const std::wstring& text) {
  // A text longer than its room (a long system name, a caption at a large DPI) steps down in
  // size until it fits, rather than running past the page's edge or into its value.
  RECT page{};
  RECT self{};
  GetClientRect(GetParent(hwnd_), &page);
  GetWindowRect(hwnd_, &self);
  MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&self), 2);
  constexpr int kPageMargin = 4;
  int room = page.right - self.left - kPageMargin;
  if (maxWidthTwips_ > 0) room = std::min(room, twipsToPixels(maxWidthTwips_, dpi_));
  HFONT font = layoutFont_;
  SIZE size = textExtent(hwnd_, font, text);
  constexpr double kSmallest = 6.0, kStep = 0.5;
  for (double points = choice_.points - kStep;
       room > 0 && size.cx > room && fontOf_ && points >= kSmallest; points -= kStep) {
    auto it = smaller_.find(points);
    if (it == smaller_.end()) {
      FontChoice choice = choice_;
      choice.points = points;
      it = smaller_.emplace(points, fontOf_(choice)).first;
    }
    font = it->second;
    size = textExtent(hwnd_, font, text);
  }
  if (font != font_) {
    font_ = font;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Label::announce() {
  // A screen reader speaks a status whose name changed; Windows 8 and later also know it as a
  // live region.
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
  constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED
  NotifyWinEvent(kLiveRegionChanged, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void Win32Label::invalidateBehind() {
  // A hidden label has nothing on the screen to clear, and an edit or status bar paints its own
  // background: the page under them is not repainted, which would wipe the controls beside them.
  if (selectable_ || status_ || IsWindowVisible(hwnd_) == FALSE) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    return;
  }
  HWND parent = GetParent(hwnd_);
  RECT rect;
  GetWindowRect(hwnd_, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  InvalidateRect(parent, &rect, TRUE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

std::string Win32TextBox::text() const { return windowText(hwnd_); }
void Win32TextBox::setText(const std::string& text) {
  SetWindowTextW(hwnd_, withCrLf(text).c_str());
}

void Win32Button::setEnabled(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
bool Win32Button::enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
void Win32Button::click() {
  if (!enabled()) return;
  // The notification the button sends its parent when pressed.
  SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd_));
}
// Runs inside the SendMessageW of click(), which therefore returns only after the handler has
// finished.
void Win32Button::clicked() {
  if (handler_ && enabled()) handler_();
}

bool Win32CheckBox::checked() const {
  return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void Win32CheckBox::setChecked(bool checked) {
  SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32ListBox::addItem(const std::string& text) { addDetailedItem(text, {}); }

void Win32ListBox::addDetailedItem(const std::string& text, const std::string& detail) {
  items_.push_back(text);
  details_.push_back(detail);
  std::wstring wide = wideFromUtf8(text);
  const size_t tab = wide.find(L'\t');
  if (tab != std::wstring::npos) moveTabStopFor(wide.substr(0, tab));
  const LRESULT index =
      SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  if (!detail.empty() && index >= 0) {
    copied_.push_back(std::make_unique<std::wstring>(wideFromUtf8(detail)));
    SendMessageW(hwnd_, LB_SETITEMDATA, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(copied_.back().get()));
  }
  if (wrapped_) return;
  // A horizontal scroll bar appears once an entry is wider than the box.
  const int width = tab == std::wstring::npos
                        ? textExtent(hwnd_, font_, wide).cx
                        : tabStop_ + lineWidth(hwnd_, font_, wide.substr(tab + 1));
  if (width + 8 > extent_) {
    extent_ = width + 8;
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent_), 0);
  }
}

void Win32ListBox::moveTabStopFor(const std::wstring& name) {
  // The two spaces keep a gap between the longest name and the values.
  const int width = lineWidth(hwnd_, font_, name + L"  ");
  if (width <= tabStop_) return;
  tabStop_ = width;
  const int average = averageCharWidth(hwnd_, font_);
  // Rounded up so that the stop never falls short of the name: 100 pixels at an average of 7 give
  // (400 + 6) / 7 = 58 units.
  int units = (tabStop_ * 4 + average - 1) / average;
  SendMessageW(hwnd_, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&units));
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32ListBox::clear() {
  items_.clear();
  details_.clear();
  extent_ = 0;
  tabStop_ = 0;
  SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
  copied_.clear();  // after the items that point at them are gone
  SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, 0, 0);
}

void Win32ComboBox::clear() {
  items_.clear();
  SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
}
void Win32ComboBox::addItem(const std::string& text) {
  items_.push_back(text);
  std::wstring wide = wideFromUtf8(text);
  SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}
int Win32ComboBox::selectedIndex() const {
  LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}
void Win32ComboBox::setSelectedIndex(int index) {
  // -1 is allowed and clears the selection; the handler runs for it as well.
  if (index < -1 || index >= count()) throw std::out_of_range("invalid drop-down index");
  SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE: a choice made in code runs the handler here.
  if (handler_) handler_();
}
void Win32ComboBox::userChanged() {
  if (handler_) handler_();
}

int Win32Tabs::selectedTab() const { return TabCtrl_GetCurSel(hwnd_); }
void Win32Tabs::selectTab(int index) {
  // TCM_SETCURSEL sends no TCN_SELCHANGE: show the page and run the handler here.
  TabCtrl_SetCurSel(hwnd_, index);
  changed();
}
std::string Win32Tabs::tabCaption(int index) const {
  wchar_t text[256] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  // One less than the array holds: the last, zeroed element ends the text even when a long caption
  // is cut.
  item.cchTextMax = 255;
  if (!SendMessageW(hwnd_, TCM_GETITEMW, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&item))) {
    throw std::out_of_range("no such tab");
  }
  return utf8FromWide(text);
}
void Win32Tabs::changed() {
  // The page is switched first, so the handler finds the new page's controls already shown.
  showSelected_();
  if (handler_) handler_();
}

}  // namespace profiler
