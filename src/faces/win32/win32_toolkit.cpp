#include "faces/win32/win32_toolkit.h"

#include <windows.h>
// Needs the types of windows.h above.
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/win32/text.h"
#include "toolkit/control_set.h"

namespace profiler {
namespace {

using win32::utf8FromWide;
using win32::wideFromUtf8;

constexpr wchar_t kWindowClass[] = L"ComputerProfilerForm1";
constexpr int kIconResource = 1;
constexpr UINT_PTR kTabSubclassId = 1;
constexpr UINT_PTR kEditSubclassId = 2;
constexpr UINT_PTR kLinesSubclassId = 3;
// The context menu of lists and list views.
constexpr UINT kCopyCommand = 1;
constexpr UINT kCopyAllCommand = 2;
// The open list of a drop-down list, below its edit part.
constexpr int kDropDownListHeight = 200;

// Edit controls break lines only at CR LF; the system's texts may carry bare LFs.
std::wstring withCrLf(const std::string& text) {
  std::wstring wide = wideFromUtf8(text);
  std::wstring out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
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
  return utf8FromWide(text);
}

HFONT createFont(const FontChoice& choice, double dpi) {
  const bool fixedPitch = choice.family == "Courier New";
  // Negative: the character height (the point size), not the cell height.
  const int height = -static_cast<int>(std::lround(choice.points * dpi / 72.0));
  return CreateFontW(height, 0, 0, 0, choice.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     // A host without the family gets the nearest of the same pitch and kind.
                     fixedPitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS),
                     wideFromUtf8(choice.family).c_str());
}

COLORREF colourOf(const Rgb& rgb) {
  return RGB(static_cast<BYTE>(rgb.red), static_cast<BYTE>(rgb.green), static_cast<BYTE>(rgb.blue));
}

SIZE textExtent(HWND hwnd, HFONT font, const std::wstring& text) {
  SIZE size{0, 0};
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  // Labels may hold several lines: measure them the way the static control draws them.
  RECT rect{0, 0, 0, 0};
  DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX);
  size.cx = text.empty() ? 0 : rect.right - rect.left;
  size.cy = rect.bottom - rect.top;
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size;
}

bool ctrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Average character width of a font as list boxes use it for their tab stops (quarters of it).
int averageCharWidth(HWND hwnd, HFONT font) {
  static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, kLetters, 52, &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return std::max<int>(1, (size.cx / 26 + 1) / 2);
}

int lineWidth(HWND hwnd, HFONT font, const std::wstring& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size.cx;
}

void putOnClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = GlobalLock(memory)) {
      std::memcpy(target, text.c_str(), bytes);
      GlobalUnlock(memory);
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

// A list box's or list view's lines as text: columns separated by TAB, lines by CR LF.
bool isListView(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return lstrcmpiW(name, WC_LISTVIEWW) == 0;
}

std::wstring listViewCell(HWND hwnd, int row, int column) {
  std::wstring buffer(256, L'\0');
  while (true) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    LRESULT length = SendMessageW(hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                  reinterpret_cast<LPARAM>(&item));
    if (length < static_cast<LRESULT>(buffer.size()) - 1 || buffer.size() >= 65536) {
      buffer.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
      return buffer;
    }
    buffer.resize(buffer.size() * 4);
  }
}

std::wstring linesOf(HWND hwnd, bool selectedOnly) {
  std::wstring text;
  bool first = true;
  auto addLine = [&](const std::wstring& line) {
    if (!first) text += L"\r\n";
    first = false;
    text += line;
  };
  if (isListView(hwnd)) {
    const int rows = ListView_GetItemCount(hwnd);
    const int columns = std::max(1, Header_GetItemCount(ListView_GetHeader(hwnd)));
    for (int row = 0; row < rows; ++row) {
      if (selectedOnly && ListView_GetItemState(hwnd, row, LVIS_SELECTED) == 0) continue;
      std::wstring line;
      for (int column = 0; column < columns; ++column) {
        if (column > 0) line += L'\t';
        line += listViewCell(hwnd, row, column);
      }
      addLine(line);
    }
  } else {
    const int rows = static_cast<int>(SendMessageW(hwnd, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      if (selectedOnly && SendMessageW(hwnd, LB_GETSEL, static_cast<WPARAM>(row), 0) <= 0) continue;
      LRESULT length = SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
      std::wstring line(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
      LRESULT copied = SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(row),
                                    reinterpret_cast<LPARAM>(line.data()));
      line.resize(static_cast<size_t>(std::max<LRESULT>(copied, 0)));
      addLine(line);
    }
  }
  return text;
}

void selectAllLines(HWND hwnd) {
  if (isListView(hwnd)) {
    ListView_SetItemState(hwnd, -1, LVIS_SELECTED, LVIS_SELECTED);
  } else {
    const LRESULT count = SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
    if (count > 0) SendMessageW(hwnd, LB_SELITEMRANGEEX, 0, static_cast<LPARAM>(count - 1));
  }
}

// Lists and list views: Ctrl+A selects every line, Ctrl+C copies the selected ones, and the
// context menu offers "Copy" and "Copy All".
LRESULT CALLBACK linesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
  switch (message) {
    case WM_KEYDOWN:
      if (ctrlDown() && wParam == 'A') {
        selectAllLines(hwnd);
        return 0;
      }
      if (ctrlDown() && wParam == 'C') {
        putOnClipboard(hwnd, linesOf(hwnd, true));
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters Ctrl+A and Ctrl+C type are not a search for a line.
      if (wParam == 1 || wParam == 3) return 0;
      break;
    case WM_CONTEXTMENU: {
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (lParam == -1) {  // from the keyboard: at the control's corner
        RECT rect;
        GetWindowRect(hwnd, &rect);
        at = {rect.left + 4, rect.top + 4};
      }
      HMENU menu = CreatePopupMenu();
      if (menu == nullptr) return 0;
      AppendMenuW(menu, MF_STRING, kCopyCommand, L"&Copy");
      AppendMenuW(menu, MF_STRING, kCopyAllCommand, L"Copy &All");
      const UINT chosen = static_cast<UINT>(
          TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr));
      DestroyMenu(menu);
      if (chosen == kCopyCommand || chosen == kCopyAllCommand)
        putOnClipboard(hwnd, linesOf(hwnd, chosen == kCopyCommand));
      return 0;
    }
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// A multi-line box keeps Enter for new lines but lets Tab and Shift+Tab move the focus on.
LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
    const auto* asked = reinterpret_cast<const MSG*>(lParam);
    if (asked == nullptr || (asked->message == WM_KEYDOWN && asked->wParam == VK_TAB) ||
        (asked->message == WM_CHAR && asked->wParam == L'\t')) {
      code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    }
    return code;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// ---- Controls -------------------------------------------------------------------------------

class Win32Label final : public Label {
 public:
  Win32Label(HWND hwnd, HFONT font, bool autoSize)
      : hwnd_(hwnd), font_(font), autoSize_(autoSize) {}
  void setCaption(const std::string& text) override {
    text_ = text;
    // Transparent labels leave their old text on the tab unless the tab repaints below it.
    invalidateBehind();
    std::wstring wide = withCrLf(text);
    SetWindowTextW(hwnd_, wide.c_str());
    if (autoSize_) {
      SIZE size = textExtent(hwnd_, font_, wide);
      SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    invalidateBehind();
  }
  std::string caption() const override { return text_; }

 private:
  void invalidateBehind() {
    HWND parent = GetParent(hwnd_);
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    InvalidateRect(parent, &rect, TRUE);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  HWND hwnd_;
  HFONT font_;
  bool autoSize_;
  std::string text_;
};

class Win32TextBox final : public TextBox {
 public:
  explicit Win32TextBox(HWND hwnd) : hwnd_(hwnd) {}
  std::string text() const override { return windowText(hwnd_); }
  void setText(const std::string& text) override { SetWindowTextW(hwnd_, withCrLf(text).c_str()); }

 private:
  HWND hwnd_;
};

class Win32Button final : public Button {
 public:
  explicit Win32Button(HWND hwnd) : hwnd_(hwnd) {}
  void setEnabled(bool enabled) override { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
  bool enabled() const override { return IsWindowEnabled(hwnd_) != FALSE; }
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  void click() override {
    if (!enabled()) return;
    // The notification the button sends its parent when pressed.
    SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd_));
  }
  void clicked() {
    if (handler_ && enabled()) handler_();
  }

 private:
  HWND hwnd_;
  Handler handler_;
};

class Win32CheckBox final : public CheckBox {
 public:
  explicit Win32CheckBox(HWND hwnd) : hwnd_(hwnd) {}
  bool checked() const override { return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void setChecked(bool checked) override {
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

 private:
  HWND hwnd_;
};

class Win32ListBox final : public ListBox {
 public:
  Win32ListBox(HWND hwnd, HFONT font) : hwnd_(hwnd), font_(font) {}
  void addItem(const std::string& text) override {
    items_.push_back(text);
    std::wstring wide = wideFromUtf8(text);
    // "Name<TAB>Value" lines: one tab stop right of the longest name puts the values in one
    // column.
    const size_t tab = wide.find(L'\t');
    if (tab != std::wstring::npos) {
      const int name = lineWidth(hwnd_, font_, wide.substr(0, tab) + L"  ");
      if (name > tabStop_) {
        tabStop_ = name;
        const int average = averageCharWidth(hwnd_, font_);
        int units = (tabStop_ * 4 + average - 1) / average;
        SendMessageW(hwnd_, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&units));
        InvalidateRect(hwnd_, nullptr, TRUE);
      }
    }
    SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    // A horizontal scroll bar appears once an entry is wider than the box.
    const int width = tab == std::wstring::npos
                          ? textExtent(hwnd_, font_, wide).cx
                          : tabStop_ + lineWidth(hwnd_, font_, wide.substr(tab + 1));
    if (width + 8 > extent_) {
      extent_ = width + 8;
      SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent_), 0);
    }
  }
  void clear() override {
    items_.clear();
    extent_ = 0;
    tabStop_ = 0;
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, 0, 0);
  }
  int count() const override { return static_cast<int>(items_.size()); }
  std::string item(int index) const override { return items_.at(static_cast<size_t>(index)); }

 private:
  HWND hwnd_;
  HFONT font_;
  int extent_ = 0;
  int tabStop_ = 0;                 // pixels
  std::vector<std::string> items_;  // the exact texts, as the report copies them
};

class Win32ComboBox final : public ComboBox {
 public:
  explicit Win32ComboBox(HWND hwnd) : hwnd_(hwnd) {}
  void clear() override {
    items_.clear();
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
  }
  void addItem(const std::string& text) override {
    items_.push_back(text);
    std::wstring wide = wideFromUtf8(text);
    SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  int count() const override { return static_cast<int>(items_.size()); }
  std::string item(int index) const override { return items_.at(static_cast<size_t>(index)); }
  int selectedIndex() const override {
    LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
  }
  void setSelectedIndex(int index) override {
    if (index < -1 || index >= count()) throw std::out_of_range("invalid drop-down index");
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE: a choice made in code runs the handler here.
    if (handler_) handler_();
  }
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  void userChanged() {
    if (handler_) handler_();
  }

 private:
  HWND hwnd_;
  Handler handler_;
  std::vector<std::string> items_;
};

class Win32ListView final : public ListView {
 public:
  Win32ListView(HWND hwnd, double dpi) : hwnd_(hwnd), dpi_(dpi) {}
  void clearRows() override {
    ListView_DeleteAllItems(hwnd_);
    keys_.clear();
    firstWithKey_.clear();
  }
  void clearColumns() override {
    while (!columns_.empty()) {
      ListView_DeleteColumn(hwnd_, static_cast<int>(columns_.size()) - 1);
      columns_.pop_back();
    }
  }
  void addColumn(const ListViewColumn& column) override {
    std::wstring header = wideFromUtf8(column.header);
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    lvc.pszText = header.data();
    lvc.cx = twipsToPixels(column.widthTwips.value_or(1440.0), dpi_);
    lvc.iSubItem = static_cast<int>(columns_.size());
    SendMessageW(hwnd_, LVM_INSERTCOLUMNW, columns_.size(), reinterpret_cast<LPARAM>(&lvc));
    columns_.push_back(column);
  }
  int columnCount() const override { return static_cast<int>(columns_.size()); }
  ListViewColumn column(int index) const override {
    ListViewColumn c = columns_.at(static_cast<size_t>(index));
    c.widthTwips = pixelsToTwips(ListView_GetColumnWidth(hwnd_, index), dpi_);
    return c;
  }
  void setView(int) override {}  // always the report view
  void setSorted(bool sorted) override {
    LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    style =
        sorted ? (style | LVS_SORTASCENDING) : (style & ~static_cast<LONG_PTR>(LVS_SORTASCENDING));
    SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
  }
  void refresh() override { InvalidateRect(hwnd_, nullptr, TRUE); }
  int addRow(const std::string& key, const std::string& text) override {
    if (!key.empty() && findRow(key)) throw std::invalid_argument("key is not unique: " + key);
    std::wstring wide = wideFromUtf8(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = rowCount();
    item.pszText = wide.data();
    // Rows are found by key through their parameter: a sorted view moves them.
    item.lParam = static_cast<LPARAM>(keys_.size());
    firstWithKey_.emplace(key, keys_.size());
    keys_.push_back(key);
    return static_cast<int>(
        SendMessageW(hwnd_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  }
  int rowCount() const override { return ListView_GetItemCount(hwnd_); }
  std::optional<int> findRow(const std::string& key) const override {
    auto found = firstWithKey_.find(key);
    if (found == firstWithKey_.end()) return std::nullopt;
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = static_cast<LPARAM>(found->second);
    LRESULT row = SendMessageW(hwnd_, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(&find));
    if (row >= 0) return static_cast<int>(row);
    return std::nullopt;
  }
  std::string rowText(int row) const override { return subItem(row, 0); }
  void setRowText(int row, const std::string& text) override {
    checkRow(row);
    std::wstring wide = wideFromUtf8(text);
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = wide.data();
    SendMessageW(hwnd_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }
  void setSubItem(int row, int subItem, const std::string& text) override {
    if (subItem < 1) throw std::out_of_range("sub-items start at 1");
    checkRow(row);
    std::wstring wide = wideFromUtf8(text);
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = wide.data();
    SendMessageW(hwnd_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }
  std::string subItem(int row, int subItem) const override {
    checkRow(row);
    std::wstring buffer(256, L'\0');
    while (true) {
      LVITEMW item{};
      item.iSubItem = subItem;
      item.pszText = buffer.data();
      item.cchTextMax = static_cast<int>(buffer.size());
      LRESULT length = SendMessageW(hwnd_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                    reinterpret_cast<LPARAM>(&item));
      if (length < static_cast<LRESULT>(buffer.size()) - 1 || buffer.size() >= 65536) {
        buffer.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        return utf8FromWide(buffer);
      }
      buffer.resize(buffer.size() * 4);
    }
  }
  /// The width the columns can fill: inside the border, room kept for the vertical scroll bar.
  double widthTwips() const override {
    RECT client;
    GetClientRect(hwnd_, &client);
    int width = client.right - client.left;
    if ((GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VSCROLL) == 0)
      width -= GetSystemMetrics(SM_CXVSCROLL);
    return pixelsToTwips(std::max(width, 0), dpi_);
  }
  void autoSizeColumn(int index) override {
    ListView_SetColumnWidth(hwnd_, index, LVSCW_AUTOSIZE_USEHEADER);
  }

 private:
  void checkRow(int row) const {
    if (row < 0 || row >= rowCount()) throw std::out_of_range("no such row");
  }
  HWND hwnd_;
  double dpi_;
  std::vector<ListViewColumn> columns_;
  std::vector<std::string> keys_;                         // by row parameter
  std::unordered_map<std::string, size_t> firstWithKey_;  // key to its row parameter
};

class Win32Tabs final : public TabControl {
 public:
  Win32Tabs(HWND hwnd, std::function<void()> showSelected)
      : hwnd_(hwnd), showSelected_(std::move(showSelected)) {}
  int selectedTab() const override { return TabCtrl_GetCurSel(hwnd_); }
  void selectTab(int index) override {
    // TCM_SETCURSEL sends no TCN_SELCHANGE: show the page and run the handler here.
    TabCtrl_SetCurSel(hwnd_, index);
    changed();
  }
  std::string tabCaption(int index) const override {
    wchar_t text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 255;
    if (!SendMessageW(hwnd_, TCM_GETITEMW, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&item))) {
      throw std::out_of_range("no such tab");
    }
    return utf8FromWide(text);
  }
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  void changed() {
    showSelected_();
    if (handler_) handler_();
  }

 private:
  HWND hwnd_;
  std::function<void()> showSelected_;
  Handler handler_;
};

}  // namespace

struct Win32Toolkit::Impl {
  HWND window = nullptr;
  HWND tab = nullptr;
  double dpi = 96.0;
  bool running = false;
  std::vector<HFONT> fonts;
  HBRUSH listBrush = nullptr;
  HFONT windowFont = nullptr;
  MessageBoxHook hook;

  struct Placed {
    HWND hwnd;
    int tab;
    std::optional<Rgb> foreground;
    std::optional<Rgb> background;
    bool label;
  };
  std::vector<Placed> placed;
  NamedControls<HWND> handles;
  ControlSet set;
  Win32Tabs* tabs = nullptr;  // in the set
  std::map<HWND, Win32Button*> buttonsByHandle;
  std::map<HWND, Win32ComboBox*> combosByHandle;

  ~Impl() {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    for (HFONT font : fonts) DeleteObject(font);
    if (listBrush != nullptr) DeleteObject(listBrush);
  }

  HFONT font(const FontChoice& choice) {
    HFONT created = createFont(choice, dpi);
    fonts.push_back(created);
    return created;
  }

  void showSelectedPage() {
    const int selected = TabCtrl_GetCurSel(tab);
    for (const Placed& p : placed) ShowWindow(p.hwnd, p.tab == selected ? SW_SHOW : SW_HIDE);
  }

  const Placed* find(HWND hwnd) const {
    for (const Placed& p : placed) {
      if (p.hwnd == hwnd) return &p;
    }
    return nullptr;
  }

  // Messages the controls send to their parent, the tab control.
  bool controlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
      case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) == BN_CLICKED) {
          if (auto it = buttonsByHandle.find(from); it != buttonsByHandle.end()) {
            it->second->clicked();
            result = 0;
            return true;
          }
        } else if (HIWORD(wParam) == CBN_SELCHANGE) {
          if (auto it = combosByHandle.find(from); it != combosByHandle.end()) {
            it->second->userChanged();
            result = 0;
            return true;
          }
        }
        return false;
      }
      case WM_CTLCOLORSTATIC: {
        const Placed* p = find(reinterpret_cast<HWND>(lParam));
        if (p == nullptr || !p->label) return false;
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Labels are transparent over the tab's page, as in the original window.
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, p->foreground ? colourOf(*p->foreground) : GetSysColor(COLOR_BTNTEXT));
        result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
      }
      case WM_CTLCOLORLISTBOX: {
        const Placed* p = find(reinterpret_cast<HWND>(lParam));
        if (p == nullptr || !p->background) return false;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, colourOf(*p->background));
        if (listBrush == nullptr) listBrush = CreateSolidBrush(colourOf(*p->background));
        result = reinterpret_cast<LRESULT>(listBrush);
        return true;
      }
      default:
        return false;
    }
  }

  static LRESULT CALLBACK tabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR data) {
    auto* self = reinterpret_cast<Impl*>(data);
    LRESULT result = 0;
    if (self != nullptr && self->controlMessage(message, wParam, lParam, result)) return result;
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }

  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
      case WM_NCCREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
      }
      case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (self != nullptr && header->hwndFrom == self->tab && header->code == TCN_SELCHANGE) {
          if (self->tabs) self->tabs->changed();
          return 0;
        }
        break;
      }
      case WM_DESTROY:
        if (self != nullptr) {
          if (self->running) PostQuitMessage(0);
          self->window = nullptr;
        }
        return 0;
      default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

Win32Toolkit::Win32Toolkit() : impl_(std::make_unique<Impl>()) {}

Win32Toolkit::~Win32Toolkit() {
  // The control wrappers refer to windows: destroy the windows while the wrappers still exist,
  // so that no message reaches a destroyed wrapper.
  if (impl_ && impl_->window != nullptr && IsWindow(impl_->window)) {
    if (impl_->tab != nullptr) RemoveWindowSubclass(impl_->tab, &Impl::tabProc, kTabSubclassId);
    DestroyWindow(impl_->window);
  }
}

void Win32Toolkit::build(const FormLayout& layout) {
  if (impl_->window != nullptr) throw std::logic_error("the window is already built");
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX),
                            ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&init);
  HINSTANCE instance = GetModuleHandleW(nullptr);

  static const bool registered = [instance] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Impl::windowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    if (wc.hIcon == nullptr)
      wc.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));    // IDI_APPLICATION
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    return RegisterClassExW(&wc) != 0;
  }();
  if (!registered) throw std::runtime_error("the window class cannot be registered");

  HDC screen = GetDC(nullptr);
  impl_->dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  const double dpi = impl_->dpi;
  auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };

  // The client area holds the tab control with the same margin on every side.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT frame{0, 0, px(2 * layout.tabLeft + layout.tabWidth),
             px(2 * layout.tabTop + layout.tabHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  std::wstring caption = wideFromUtf8(layout.caption);
  HWND window = CreateWindowExW(0, kWindowClass, caption.c_str(), style, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, nullptr, instance, impl_.get());
  if (window == nullptr) throw std::runtime_error("the window cannot be created");
  impl_->window = window;
  impl_->windowFont = impl_->font(FontChoice{});

  HWND tab = CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | TCS_MULTILINE, px(layout.tabLeft),
                             px(layout.tabTop), px(layout.tabWidth), px(layout.tabHeight), window,
                             nullptr, instance, nullptr);
  if (tab == nullptr) throw std::runtime_error("the tab control cannot be created");
  impl_->tab = tab;
  SendMessageW(tab, WM_SETFONT, reinterpret_cast<WPARAM>(impl_->windowFont), FALSE);
  for (size_t i = 0; i < layout.tabCaptions.size(); ++i) {
    std::wstring text = wideFromUtf8(layout.tabCaptions[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  SetWindowSubclass(tab, &Impl::tabProc, kTabSubclassId, reinterpret_cast<DWORD_PTR>(impl_.get()));

  // Positions are given inside the tab control, tab strip included, as the controls' parent.
  int nextId = 100;
  for (const ControlLayout& control : layout.controls) {
    const int id = nextId++;
    HFONT font = impl_->font(control.font);
    int left = px(control.left), top = px(control.top), width = px(control.width),
        height = px(control.height);
    HWND hwnd = nullptr;
    auto create = [&](DWORD exStyle, const wchar_t* cls, const std::wstring& text, DWORD ctlStyle) {
      return CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | ctlStyle, left, top, width,
                             height, tab, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance, nullptr);
    };
    switch (control.kind) {
      case ControlKind::Label: {
        DWORD labelStyle = SS_LEFT | SS_NOPREFIX;
        if (!control.multiLine && !control.autoSize) labelStyle |= SS_LEFTNOWORDWRAP;
        hwnd = create(0, L"STATIC", L"", labelStyle);
        break;
      }
      case ControlKind::TextBox: {
        DWORD editStyle = WS_TABSTOP | ES_AUTOHSCROLL;
        if (control.multiLine) editStyle |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (control.scrollBars) editStyle |= WS_HSCROLL | WS_VSCROLL;
        hwnd = create(WS_EX_CLIENTEDGE, L"EDIT", withCrLf(control.text), editStyle);
        break;
      }
      case ControlKind::Button:
        hwnd = create(0, L"BUTTON", wideFromUtf8(control.text), WS_TABSTOP | BS_PUSHBUTTON);
        break;
      case ControlKind::CheckBox:
        hwnd = create(0, L"BUTTON", wideFromUtf8(control.text), WS_TABSTOP | BS_AUTOCHECKBOX);
        break;
      case ControlKind::ListBox:
        hwnd = create(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                      WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY |
                          LBS_USETABSTOPS | LBS_EXTENDEDSEL);
        break;
      case ControlKind::ComboBox:
        height += px(kDropDownListHeight * kTwipsPerInch / 96.0);
        hwnd = create(0, L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
        break;
      case ControlKind::ListView:
        hwnd = create(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                      WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS);
        break;
    }
    if (hwnd == nullptr) throw std::runtime_error("control " + control.name + " cannot be created");
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (control.kind == ControlKind::ListBox || control.kind == ControlKind::ListView) {
      SetWindowSubclass(hwnd, &linesProc, kLinesSubclassId, 0);
    } else if (control.kind == ControlKind::TextBox && control.multiLine) {
      SetWindowSubclass(hwnd, &editProc, kEditSubclassId, 0);
    }

    switch (control.kind) {
      case ControlKind::Label: {
        auto wrapper = std::make_unique<Win32Label>(hwnd, font, control.autoSize);
        wrapper->setCaption(control.text);
        impl_->set.add(control.name, std::move(wrapper));
        break;
      }
      case ControlKind::TextBox:
        impl_->set.add(control.name, std::make_unique<Win32TextBox>(hwnd));
        break;
      case ControlKind::Button:
        impl_->buttonsByHandle[hwnd] =
            &impl_->set.add(control.name, std::make_unique<Win32Button>(hwnd));
        break;
      case ControlKind::CheckBox:
        impl_->set.add(control.name, std::make_unique<Win32CheckBox>(hwnd));
        break;
      case ControlKind::ListBox:
        impl_->set.add(control.name, std::make_unique<Win32ListBox>(hwnd, font));
        break;
      case ControlKind::ComboBox: {
        auto wrapper = std::make_unique<Win32ComboBox>(hwnd);
        for (const std::string& item : control.items) wrapper->addItem(item);
        impl_->combosByHandle[hwnd] = &impl_->set.add(control.name, std::move(wrapper));
        break;
      }
      case ControlKind::ListView:
        ListView_SetExtendedListViewStyle(hwnd, LVS_EX_FULLROWSELECT);
        impl_->set.add(control.name, std::make_unique<Win32ListView>(hwnd, dpi));
        break;
    }
    impl_->placed.push_back({hwnd, control.tab, control.foreground, control.background,
                             control.kind == ControlKind::Label});
    impl_->handles.add(control.name, hwnd);
  }

  TabCtrl_SetCurSel(tab, layout.selectedTab);
  impl_->tabs = &impl_->set.setTabs(
      std::make_unique<Win32Tabs>(tab, [impl = impl_.get()] { impl->showSelectedPage(); }));
  impl_->showSelectedPage();
}

void Win32Toolkit::setWindowCaption(const std::string& caption) {
  SetWindowTextW(window(), wideFromUtf8(caption).c_str());
}

std::string Win32Toolkit::windowCaption() const { return windowText(window()); }

ControlSet& Win32Toolkit::controls() { return impl_->set; }

void Win32Toolkit::messageBox(const MessageBoxRequest& request) {
  if (impl_->hook) {
    impl_->hook(request);
    return;
  }
  std::wstring title = wideFromUtf8(request.title.empty() ? windowCaption() : request.title);
  UINT type = MB_OK | static_cast<UINT>(request.icon);
  MessageBoxW(impl_->window, withCrLf(request.text).c_str(), title.c_str(), type);
}

void Win32Toolkit::setMessageBoxHook(MessageBoxHook hook) { impl_->hook = std::move(hook); }

int Win32Toolkit::run(int showCommand) {
  HWND hwnd = window();
  ShowWindow(hwnd, showCommand);
  UpdateWindow(hwnd);
  impl_->running = true;
  MSG message;
  int exitCode = 0;
  while (true) {
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      exitCode = static_cast<int>(message.wParam);
      break;
    }
    if (got < 0) break;
    dispatch(message);
  }
  impl_->running = false;
  return exitCode;
}

void Win32Toolkit::dispatch(MSG& message) {
  HWND window = impl_->window;
  const bool ours =
      window != nullptr && (message.hwnd == window || IsChild(window, message.hwnd) != FALSE);
  if (ours && message.message == WM_KEYDOWN && message.wParam == VK_TAB && ctrlDown() &&
      impl_->tabs != nullptr) {
    // Ctrl+Tab and Ctrl+Shift+Tab switch tabs, whichever control has the focus.
    const int count = TabCtrl_GetItemCount(impl_->tab);
    if (count > 0) {
      const int step = (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? count - 1 : 1;
      impl_->tabs->selectTab((impl_->tabs->selectedTab() + step) % count);
      SetFocus(impl_->tab);  // the focused control may be on the page just hidden
    }
    return;
  }
  // Tab and the arrow keys move between the controls.
  if (ours && IsDialogMessageW(window, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

HWND Win32Toolkit::window() const {
  if (impl_->window == nullptr) throw std::logic_error("the window is not built");
  return impl_->window;
}

HWND Win32Toolkit::control(std::string_view name) const { return impl_->handles.find(name); }

HWND Win32Toolkit::tabControl() const { return impl_->tab; }
double Win32Toolkit::dpi() const { return impl_->dpi; }

}  // namespace profiler
