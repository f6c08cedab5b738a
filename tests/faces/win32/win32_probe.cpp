// The toolkit contract on the Win32 window, shown under a display (Xvfb under Wine): read back and
// driven with the controls' own messages and the system's input queue.

#include <windows.h>
// Needs the types of windows.h above.
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/form_layout.h"
#include "faces/win32/screen_turn.h"
#include "faces/win32/user_input.h"
#include "faces/win32/win32_toolkit.h"
#include "platform/win32/text.h"
#include "toolkit/face_probe.h"
#include "toolkit/toolkit_contract.h"

namespace profiler::test {
namespace {

// The zeroed buffer leaves an empty string when the call fails. Text beyond 1023 characters is
// cut, because the last place is kept for the terminator.
std::string textOf(HWND hwnd) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(hwnd, buffer, 1024);
  return win32::utf8FromWide(buffer);
}

// The control copies the caption into this function's own buffer, so TCITEMW has to carry both the
// pointer and its size. An index that does not exist leaves the zeroed buffer as it is and reads
// as empty.
std::string tabCaption(HWND tab, int index) {
  wchar_t text[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 128;
  SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return win32::utf8FromWide(text);
}

// The row travels in wParam and the column in iSubItem, where column 0 is the item's own text and
// higher numbers are its subitems.
std::string listViewText(HWND view, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return win32::utf8FromWide(text);
}

// The rightmost inked column of a row of a list box drawn into memory, -1 when blank.
std::vector<int> rowEnds(HWND list) {
  // The list paints itself into a bitmap through WM_PRINTCLIENT, so the result does not depend on
  // other windows covering it on the screen.
  RECT client;
  GetClientRect(list, &client);
  HDC screen = GetDC(list);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen's DC, because a new memory DC holds a one-pixel monochrome
  // bitmap and one made to match it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // The top right corner is taken as the background, so no ink may reach it; each pixel that
  // differs from this colour counts as ink.
  const COLORREF background = GetPixel(dc, client.right - 1, 1);
  std::vector<int> ends;
  const int rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    RECT rect{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    int end = -1;
    // Scans from the right edge inwards and stops at the first column with ink. The row's
    // rectangle is clipped to the client width, because GetPixel beyond the bitmap returns
    // CLR_INVALID, which would pass for ink.
    for (int x = std::min<int>(rect.right, client.right) - 1; x >= rect.left && end < 0; --x) {
      for (int y = rect.top; y < rect.bottom; ++y) {
        if (GetPixel(dc, x, y) != background) {
          end = x;
          break;
        }
      }
    }
    ends.push_back(end);
  }
  // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
  // is still selected.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(list, screen);
  return ends;
}

std::string className(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return win32::utf8FromWide(name);
}

std::vector<std::string> listBoxLines(HWND list) {
  std::vector<std::string> lines;
  const int rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    // LB_GETTEXTLEN does not count the terminator that LB_GETTEXT writes, hence the one extra
    // place. For "abc" the buffer holds 4 characters, and the resize to the returned length brings
    // it back to 3.
    std::wstring line(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1, L'\0');
    line.resize(static_cast<size_t>(
        SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(line.data()))));
    lines.push_back(win32::utf8FromWide(line));
  }
  return lines;
}

// Cells are joined by tabs and empty ones keep their place: the cells x, nothing and z give x, two
// tabs and z. The number of columns comes from the header control, so it is the same for each row.
std::vector<std::string> listViewLines(HWND view) {
  std::vector<std::string> lines;
  const int columns = Header_GetItemCount(ListView_GetHeader(view));
  for (int row = 0; row < ListView_GetItemCount(view); ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column)
      line += (column > 0 ? "\t" : "") + listViewText(view, row, column);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> dropDownItems(HWND combo) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(win32::utf8FromWide(text));
  }
  return items;
}

// The name oleacc gives a screen reader for the control (MSAA; UI Automation's proxies for the
// common controls read the same). The IID comes from __uuidof: MinGW's import library has the
// DLL's exported IID_IAccessible as a function thunk, not as the data.
std::string oleaccName(HWND hwnd) {
  // COM must be running on this thread, which the probe's constructor sees to. A failure comes
  // back as text in angle brackets, so that it cannot be taken for a name the control has.
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr)
    return "<no accessible object>";
  VARIANT self;
  VariantInit(&self);
  // CHILDID_SELF asks for the name of the control itself and not of one of its children, such as a
  // row.
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  const HRESULT got = accessible->get_accName(self, &name);
  // get_accName answers S_FALSE when there is no name, which SUCCEEDED would let through; hence
  // the comparison with S_OK.
  std::string text = got == S_OK && name != nullptr ? win32::utf8FromWide(name) : "<no name>";
  // The caller owns the returned string and the reference to the object. SysFreeString accepts
  // null, so the path without a name needs no case of its own.
  SysFreeString(name);
  accessible->Release();
  return text;
}

// Runs the contract against one real window. Controls are found by name through the toolkit, then
// read or changed with messages sent straight to them. Sent messages are handled before the call
// returns, while typed keys wait in the input queue until settle() dispatches them.
class Win32Probe final : public FaceProbe {
 public:
  Win32Probe() {
    // A successful CoInitializeEx, including one that finds COM already started, must be matched
    // by one CoUninitialize, and a failed one must not. The flag carries that to the destructor.
    com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    toolkit_.build(form1Layout());
    // The hook holds the address of this probe and keeps a copy of each request, in order, for
    // messages() to return.
    toolkit_.setMessageBoxHook([this](const MessageBoxRequest& r) { messages_.push_back(r); });
    ShowWindow(toolkit_.window(), SW_SHOWNORMAL);
    UpdateWindow(toolkit_.window());
  }

  ~Win32Probe() override {
    if (com_) CoUninitialize();
  }
  // A copy would share nothing with the hook, which goes on writing to the probe that installed
  // it.
  Win32Probe(const Win32Probe&) = delete;
  Win32Probe& operator=(const Win32Probe&) = delete;

  Toolkit& toolkit() override { return toolkit_; }
  std::vector<MessageBoxRequest> messages() override { return messages_; }
  void answerQuestions(bool yes) override { toolkit_.setHookAnswer(yes); }
  // Dispatches what is queued, as the window's message loop does.
  bool settle(const std::function<bool()>& condition) override {
    // The queue is emptied before each check, so the condition sees the effect of what was
    // waiting. A condition that already holds returns without a sleep; one that never holds gives
    // up after 500 rounds of 10 ms, about five seconds at the least.
    for (int i = 0; i < 500; ++i) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) toolkit_.dispatch(message);
      if (condition()) return true;
      Sleep(10);
    }
    return false;
  }

  std::string windowTitle() override { return textOf(toolkit_.window()); }
  std::vector<std::string> tabCaptions() override {
    HWND tab = toolkit_.tabControl();
    std::vector<std::string> captions;
    const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) captions.push_back(tabCaption(tab, i));
    return captions;
  }
  // The answer is -1 when no tab is selected.
  int shownTab() override {
    return static_cast<int>(SendMessageW(toolkit_.tabControl(), TCM_GETCURSEL, 0, 0));
  }
  std::string shownText(std::string_view control) override {
    HWND hwnd = toolkit_.control(control);
    const std::string text = textOf(hwnd);
    const std::string kind = className(hwnd);
    // Buttons, and static controls without SS_NOPREFIX, draw an ampersand as the underline of the
    // access key, so a button with the text "&Save" shows "Save". In other controls an ampersand
    // is plain text and has to stay.
    const bool marked = kind == "Button" ||
                        (kind == "Static" && (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOPREFIX) == 0);
    return marked ? withoutAccessKeyMark(text) : text;
  }
  // The window class decides which messages are used. Whatever is neither a list view nor a
  // drop-down is read as a list box, so the name must belong to one of these three.
  std::vector<std::string> shownRows(std::string_view control) override {
    HWND hwnd = toolkit_.control(control);
    const std::string kind = className(hwnd);
    if (kind == "SysListView32") return listViewLines(hwnd);
    if (kind == "ComboBox") return dropDownItems(hwnd);
    return listBoxLines(hwnd);
  }
  // Works for a drop-down only; CB_GETCURSEL gives -1 when nothing is chosen.
  int shownChoice(std::string_view control) override {
    return static_cast<int>(SendMessageW(toolkit_.control(control), CB_GETCURSEL, 0, 0));
  }
  bool enabled(std::string_view control) override {
    return IsWindowEnabled(toolkit_.control(control)) != FALSE;
  }
  bool checked(std::string_view control) override {
    return SendMessageW(toolkit_.control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  double shownColumnTwips(std::string_view listView, int column) override {
    // The control answers in pixels of the window's resolution. A twip is 1/1440 inch, so at 96
    // dpi a pixel is 15 twips and a column 100 pixels wide is 1500.
    const auto width = SendMessageW(toolkit_.control(listView), LVM_GETCOLUMNWIDTH, column, 0);
    return pixelsToTwips(static_cast<int>(width), toolkit_.dpi());
  }
  double textTwips(std::string_view control, const std::string& text) override {
    HWND hwnd = toolkit_.control(control);
    const std::wstring wide = win32::wideFromUtf8(text);
    HDC dc = GetDC(hwnd);
    // A DC from GetDC starts with the system font. Without selecting the control's own font, the
    // width measured would not be that of the text the user sees.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return pixelsToTwips(size.cx, toolkit_.dpi());
  }

  // Replaces whatever the box held, without keystrokes, so the focus does not matter. Line ends in
  // the text must be bare LF: "a", LF, "b" becomes "a", CR LF, "b", while a CR already there would
  // be doubled.
  void type(std::string_view textBox, const std::string& text) override {
    std::wstring typed;
    for (wchar_t c : win32::wideFromUtf8(text)) {
      if (c == L'\n') typed += L'\r';  // Enter in an edit control ends a line with CR LF
      typed += c;
    }
    SetWindowTextW(toolkit_.control(textBox), typed.c_str());
  }
  void press(std::string_view button) override {
    // The message is sent and not posted, so the button's click handler has finished when this
    // returns.
    SendMessageW(toolkit_.control(button), BM_CLICK, 0, 0);
  }
  void chooseTab(int index) override {
    // As a user's click does: the tab changes, then the control notifies its parent.
    HWND tab = toolkit_.tabControl();
    // TCM_SETCURSEL does not send TCN_SELCHANGE by itself, so the notification below is needed for
    // the window to learn of the change.
    SendMessageW(tab, TCM_SETCURSEL, index, 0);
    NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(toolkit_.window(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }

  // IsWindowVisible also looks at the parents, so a control inside a hidden parent counts as not
  // shown.
  bool shown(std::string_view control) override {
    return IsWindowVisible(toolkit_.control(control)) != FALSE;
  }
  double widthTwips(std::string_view control) override {
    RECT rect;
    GetWindowRect(toolkit_.control(control), &rect);
    return pixelsToTwips(rect.right - rect.left, toolkit_.dpi());
  }
  std::vector<int> inkEnds(std::string_view control) override {
    return rowEnds(toolkit_.control(control));
  }
  ScrollBars scrollBars(std::string_view listView) override {
    HWND hwnd = toolkit_.control(listView);
    // Pending painting is done first. The bars are then read from the style bits, which the system
    // sets and clears as bars appear and go.
    UpdateWindow(hwnd);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    return {(style & WS_VSCROLL) != 0, (style & WS_HSCROLL) != 0};
  }

  Size outerTwips() override {
    RECT rect{};
    GetWindowRect(toolkit_.window(), &rect);
    return {pixelsToTwips(rect.right - rect.left, toolkit_.dpi()),
            pixelsToTwips(rect.bottom - rect.top, toolkit_.dpi())};
  }
  bool wholeInsideItsPage(std::string_view control) override {
    // The tab control's display area: its client area less the strip and the border.
    HWND tab = toolkit_.tabControl();
    RECT page{};
    GetClientRect(tab, &page);
    // With FALSE the macro turns the control's rectangle into its display area; TRUE would do the
    // reverse.
    TabCtrl_AdjustRect(tab, FALSE, &page);
    RECT rect{};
    GetWindowRect(toolkit_.control(control), &rect);
    // The rectangle is mapped as two points from the screen to the tab control's client area, so
    // both rectangles share one origin. An edge that touches still counts as inside: with a page
    // ending at 400, a control ending at 400 passes and one ending at 401 does not.
    MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&rect), 2);
    return rect.left >= page.left && rect.top >= page.top && rect.right <= page.right &&
           rect.bottom <= page.bottom;
  }

  void focus(std::string_view control) override {
    // Keys from the input queue go to the foreground window, so the window must be in front before
    // the control's focus is of use. The settle() call empties the queue once.
    SetForegroundWindow(toolkit_.window());
    SetFocus(toolkit_.control(control));
    settle([] { return true; });
  }
  // Finds the name by comparing window handles over the form's layout; the result is empty when
  // the focus is on none of its controls.
  std::string focused() override {
    HWND focus = GetFocus();
    for (const ControlLayout& control : form1Layout().controls) {
      if (toolkit_.control(control.name) == focus) return control.name;
    }
    return {};
  }
  // The braces hold the modifiers held down, followed by the key itself. The keys take effect only
  // when the queue is dispatched, so a caller follows this with settle().
  void press(Key key) override {
    switch (key) {
      case Key::Tab:
        return typeKeys({}, VK_TAB);
      case Key::ShiftTab:
        return typeKeys({VK_SHIFT}, VK_TAB);
      case Key::CtrlTab:
        return typeKeys({VK_CONTROL}, VK_TAB);
      case Key::CtrlShiftTab:
        return typeKeys({VK_CONTROL, VK_SHIFT}, VK_TAB);
      case Key::Space:
        return typeKeys({}, VK_SPACE);
      case Key::CtrlA:
        return typeKeys({VK_CONTROL}, 'A');
      case Key::CtrlC:
        return typeKeys({VK_CONTROL}, 'C');
    }
  }

  // The letter is used as a virtual key code, and those match ASCII for capitals only, so pass 'P'
  // and not 'p'.
  void pressWithAlt(char letter) override { typeKeys({VK_MENU}, static_cast<WORD>(letter)); }

  // Wine's oleacc (8.0) names an edit, a list box and a list view as Windows' does; a drop-down
  // list it names by its selected item, where Windows reads the label before it in the z order
  // (control_makers.cpp): for a drop-down the probe reads that label.
  std::string accessibleName(std::string_view control) override {
    HWND hwnd = toolkit_.control(control);
    if (className(hwnd) != "ComboBox") return oleaccName(hwnd);
    // GW_HWNDPREV is the window just above in the z order. A missing label, another kind of
    // control and a visible label are all refused.
    HWND label = GetWindow(hwnd, GW_HWNDPREV);
    if (label == nullptr || className(label) != "Static" || IsWindowVisible(label))
      return "<no hidden label before it>";
    return textOf(label);
  }

  std::string clipboard() override { return clipboardText(); }
  void clearClipboard() override { emptyClipboard(); }
  void selectOnly(std::string_view control, int row) override {
    HWND hwnd = toolkit_.control(control);
    if (className(hwnd) == "SysListView32") {
      // Index -1 addresses all rows. They are cleared first, because setting one row leaves the
      // others as they were.
      ListView_SetItemState(hwnd, -1, 0, LVIS_SELECTED);
      ListView_SetItemState(hwnd, row, LVIS_SELECTED, LVIS_SELECTED);
    } else {
      // In LB_SETSEL the row is in lParam and -1 stands for all rows. The message is for list
      // boxes with multiple selection.
      SendMessageW(hwnd, LB_SETSEL, FALSE, -1);
      SendMessageW(hwnd, LB_SETSEL, TRUE, row);
    }
  }
  void copyFromMenu(std::string_view control, bool all) override {
    // The entry's access key, queued before the menu opens, chooses it while the menu is open.
    typeKeys({}, all ? 'A' : 'C');
    HWND hwnd = toolkit_.control(control);
    // The coordinates -1, -1 say that the menu was asked for with the keyboard and not at a mouse
    // position.
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
  }
  std::string lineBreak() override { return "\r\n"; }

 private:
  ScreenTurn turn_;  // first: held until the window is gone
  bool com_ = false;
  Win32Toolkit toolkit_;
  std::vector<MessageBoxRequest> messages_;
};

// Initialising this constant runs the registration before main, so nothing has to call it.
const bool registered = registerToolkitContractFor<Win32Probe>(
    "Win32", kReachScreen | kReachKeyboard | kReachClipboard | kReachAssistive);

}  // namespace
}  // namespace profiler::test
