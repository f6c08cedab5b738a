#include "faces/win32/control_makers.h"

// Needs the types of windows.h above.
#include <commctrl.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "faces/win32/copyable_lines.h"
#include "faces/win32/item_tooltips.h"
#include "faces/win32/status_role.h"
#include "faces/win32/tabbing_edit.h"
#include "faces/win32/win32_list_view.h"
#include "faces/win32/window_text.h"
#include "faces/win32/wrapped_list.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

using Impl = Win32Toolkit::Impl;

// The open list of a drop-down list, below its edit part.
constexpr int kDropDownListHeight = 200;

// The window class, styles and first text a kind of control is created with.
struct Native {
  DWORD exStyle = 0;
  const wchar_t* windowClass = L"";
  DWORD style = 0;
  std::wstring text;
  int extraHeight = 0;  // pixels
};

struct Maker {
  ControlKind kind;
  Native (*native)(const ControlLayout& control, const Impl& window);
  /// Wraps the created control for the toolkit and keeps the wrapper.
  void (*wrap)(Impl& window, const ControlLayout& control, HWND hwnd, HFONT font);
};

// A label whose text the user selects and copies is a read-only edit without a frame; a status
// is a status bar, which assistive technology knows by its role; a label with an access key
// shows it underlined, and the dialog manager moves the focus to the control after it.
Native labelNative(const ControlLayout& control, const Impl&) {
  if (control.selectable) {
    return {0, L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, L"", 0};
  }
  if (control.status) {
    return {0, STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, L"", 0};
  }
  DWORD style = SS_LEFT | (control.accessKey != 0 ? 0 : SS_NOPREFIX);
  if (!control.multiLine && !control.autoSize) style |= SS_LEFTNOWORDWRAP;
  return {0, L"STATIC", style, L"", 0};
}
void wrapLabel(Impl& window, const ControlLayout& control, HWND hwnd, HFONT font) {
  if (control.selectable) letTabLeave(hwnd);
  // A status bar paints its own background: the page's, not the face colour.
  if (control.status) {
    SendMessageW(hwnd, SB_SETBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(Impl::pageColour())));
    announceStatusRole(hwnd);
  }
  auto wrapper = std::make_unique<Win32Label>(
      hwnd, font, control, [&window](const FontChoice& choice) { return window.font(choice); },
      window.dpi);
  if (control.status) wrapper->onShownChange([&window] { window.showSelectedPage(); });
  wrapper->setCaption(control.text);
  window.set.add(control.name, std::move(wrapper));
}

Native textBoxNative(const ControlLayout& control, const Impl&) {
  DWORD style = WS_TABSTOP;
  // A multi-line box without ES_AUTOHSCROLL wraps its lines at its width.
  if (!(control.multiLine && control.readOnly)) style |= ES_AUTOHSCROLL;
  if (control.multiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  if (control.scrollBars) style |= WS_HSCROLL | WS_VSCROLL;
  if (control.readOnly) style |= ES_READONLY | (control.multiLine ? WS_VSCROLL : 0);
  return {WS_EX_CLIENTEDGE, L"EDIT", style, withCrLf(control.text), 0};
}
void wrapTextBox(Impl& window, const ControlLayout& control, HWND hwnd, HFONT) {
  if (control.multiLine) letTabLeave(hwnd);
  window.set.add(control.name, std::make_unique<Win32TextBox>(hwnd));
}

// Buttons and check boxes: '&' marks the access key that Alt presses them with (the dialog
// manager's IsDialogMessage finds it), and shows it underlined.
std::wstring captionOf(const ControlLayout& control) {
  return win32::wideFromUtf8(captionWithAccessKey(control.text, control.accessKey));
}

Native buttonNative(const ControlLayout& control, const Impl&) {
  return {0, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, captionOf(control), 0};
}
void wrapButton(Impl& window, const ControlLayout& control, HWND hwnd, HFONT) {
  window.buttonsByHandle[hwnd] = &window.set.add(control.name, std::make_unique<Win32Button>(hwnd));
}

Native checkBoxNative(const ControlLayout& control, const Impl&) {
  return {0, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, captionOf(control), 0};
}
void wrapCheckBox(Impl& window, const ControlLayout& control, HWND hwnd, HFONT) {
  window.set.add(control.name, std::make_unique<Win32CheckBox>(hwnd));
}

// A list box and a list view never show their window text; Wine's oleacc names them by it (see
// nameLabel below), so it holds the accessible name.
Native listBoxNative(const ControlLayout& control, const Impl&) {
  const DWORD common =
      WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | LBS_EXTENDEDSEL;
  return {WS_EX_CLIENTEDGE, L"LISTBOX",
          control.wrapItems ? common | kWrappedListStyle : common | WS_HSCROLL | LBS_USETABSTOPS,
          win32::wideFromUtf8(control.accessibleName), 0};
}
void wrapListBox(Impl& window, const ControlLayout& control, HWND hwnd, HFONT font) {
  makeLinesCopyable(hwnd);
  // The list whose items wrap is the one whose items stand for longer texts.
  if (control.wrapItems) showItemDetailsAsTooltips(hwnd, window.instance);
  window.set.add(control.name, std::make_unique<Win32ListBox>(hwnd, font, control.wrapItems));
}

Native comboBoxNative(const ControlLayout&, const Impl& window) {
  return {0, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, L"",
          window.pixels(kDropDownListHeight * kTwipsPerInch / 96.0)};
}
void wrapComboBox(Impl& window, const ControlLayout& control, HWND hwnd, HFONT) {
  auto wrapper = std::make_unique<Win32ComboBox>(hwnd);
  for (const std::string& item : control.items) wrapper->addItem(item);
  window.combosByHandle[hwnd] = &window.set.add(control.name, std::move(wrapper));
}

Native listViewNative(const ControlLayout& control, const Impl&) {
  return {WS_EX_CLIENTEDGE, WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
          win32::wideFromUtf8(control.accessibleName), 0};
}
void wrapListView(Impl& window, const ControlLayout& control, HWND hwnd, HFONT) {
  makeLinesCopyable(hwnd);
  ListView_SetExtendedListViewStyle(hwnd, LVS_EX_FULLROWSELECT);
  window.set.add(control.name, std::make_unique<Win32ListView>(hwnd, window.dpi));
}

constexpr Maker kMakers[] = {
    {ControlKind::Label, &labelNative, &wrapLabel},
    {ControlKind::TextBox, &textBoxNative, &wrapTextBox},
    {ControlKind::Button, &buttonNative, &wrapButton},
    {ControlKind::CheckBox, &checkBoxNative, &wrapCheckBox},
    {ControlKind::ListBox, &listBoxNative, &wrapListBox},
    {ControlKind::ComboBox, &comboBoxNative, &wrapComboBox},
    {ControlKind::ListView, &listViewNative, &wrapListView},
};

const Maker& makerOf(ControlKind kind) {
  for (const Maker& maker : kMakers) {
    if (maker.kind == kind) return maker;
  }
  throw std::logic_error("no maker for a kind of control");
}

// A screen reader names an edit, list box, drop-down or list view by the static label just before
// it in the z order, which is the order of creation and the tab order: the accessible name goes
// into a label that is never shown (the visible labels' long sentences are not names). Windows'
// oleacc reads it for all four kinds; Wine's (8.0) for edit controls only, and names a list box
// or list view by its window text, a drop-down list by its selected item.
void makeNameLabel(Impl& window, const ControlLayout& control) {
  if (control.accessibleName.empty()) return;
  const std::wstring name = win32::wideFromUtf8(control.accessibleName);
  HWND label = CreateWindowExW(0, L"STATIC", name.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX,
                               window.pixels(control.left), window.pixels(control.top), 0, 0,
                               window.tab, nullptr, window.instance, nullptr);
  if (label == nullptr) throw std::runtime_error("the name of " + control.name + " cannot be made");
}

}  // namespace

void makeControl(Impl& window, const ControlLayout& control, int id) {
  const Maker& maker = makerOf(control.kind);
  makeNameLabel(window, control);
  const Native native = maker.native(control, window);
  // Positions are given inside the tab control, tab strip included, as the controls' parent.
  HWND hwnd = CreateWindowExW(
      native.exStyle, native.windowClass, native.text.c_str(), WS_CHILD | native.style,
      window.pixels(control.left), window.pixels(control.top), window.pixels(control.width),
      window.pixels(control.height) + native.extraHeight, window.tab,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), window.instance, nullptr);
  if (hwnd == nullptr) throw std::runtime_error("control " + control.name + " cannot be created");
  HFONT font = window.font(control.font);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  maker.wrap(window, control, hwnd, font);
  // The edit of a selectable label and a status bar paint their own background.
  const bool staticText =
      control.kind == ControlKind::Label && !control.selectable && !control.status;
  window.placed.push_back(
      {hwnd, control.tab, control.foreground, control.background, staticText, control.status});
  window.handles.add(control.name, hwnd);
}

}  // namespace profiler
