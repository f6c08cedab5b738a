// What a screen reader is handed by the Win32 window through MSAA (oleacc; Wine's under Wine):
// the focus on the name when the window opens and on the closing text after a run the keyboard
// started, the status, a status bar that announces its new name, and the findings, each an item
// read whole.

#include <windows.h>
// Needs the types of windows.h above.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "faces/win32/screen_turn.h"
#include "faces/win32/user_input.h"
#include "faces/win32/win32_toolkit.h"
#include "fakes/fake_platform.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

struct Msaa {
  long role = 0;
  std::string name;
  std::string value;
};

// The role, name and value oleacc gives the control (the IID through __uuidof, as MinGW's import
// library has no data for it).
Msaa msaaOf(HWND hwnd) {
  Msaa read;
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr)
    return read;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  VariantInit(&role);
  if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4) read.role = role.lVal;
  for (auto [get, into] : {std::pair{&IAccessible::get_accName, &read.name},
                           std::pair{&IAccessible::get_accValue, &read.value}}) {
    BSTR text = nullptr;
    if ((accessible->*get)(self, &text) == S_OK && text != nullptr)
      *into = win32::utf8FromWide(text);
    SysFreeString(text);
  }
  accessible->Release();
  return read;
}

struct ShownForm {
  ShownForm() {
    com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    toolkit.build(form1Layout());
    toolkit.setMessageBoxHook([this](const MessageBoxRequest& r) { messages.push_back(r); });
    Form1Options options;
    options.outputFolder = "C:\\reports";
    options.openViewer = false;
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{}, options);
    form->Load();
    ShowWindow(toolkit.window(), SW_SHOWNORMAL);
    SetForegroundWindow(toolkit.window());
  }
  ~ShownForm() {
    form.reset();
    if (com) CoUninitialize();
  }
  bool settle(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) toolkit.dispatch(message);
      if (condition()) return true;
      Sleep(10);
    }
    return false;
  }
  test::ScreenTurn turn;  // first: held until the window is gone
  bool com = false;
  fakes::FakePlatform fake;
  Win32Toolkit toolkit;
  std::vector<MessageBoxRequest> messages;
  std::unique_ptr<Form1> form;
};

TEST(Win32Accessibility, TheFocusIsOnTheNameAtStartAndOnTheClosingTextAfterARun) {
  ShownForm f;
  HWND name = f.toolkit.control(control::kName);
  ASSERT_TRUE(f.settle([&] { return GetFocus() == name; }));
  const Msaa atStart = msaaOf(GetFocus());
  EXPECT_EQ(atStart.role, ROLE_SYSTEM_TEXT);
  EXPECT_EQ(atStart.name, "Name");

  for (WORD key : {'J', 'A', 'N', 'E'}) test::typeKeys({}, key);
  ASSERT_TRUE(f.settle([&] { return f.toolkit.textBox(control::kName).text().size() == 4; }));
  f.toolkit.textBox(control::kProblem).setText("Crashes");
  test::typeKeys({VK_MENU}, 'C');
  ASSERT_TRUE(f.settle([&] { return f.form->outcome() == ReportOutcome::Written; }))
      << f.messages.size();
  HWND closing = f.toolkit.control(control::kProblemFile);
  ASSERT_TRUE(f.settle([&] { return GetFocus() == closing; }));
  const Msaa after = msaaOf(GetFocus());
  EXPECT_EQ(after.role, ROLE_SYSTEM_TEXT);
  EXPECT_EQ(after.value.rfind(f.form->reportPath() + " has been created.", 0), 0u) << after.value;
}

std::vector<HWND>* renamed = nullptr;
void CALLBACK nameChanged(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                          DWORD) {
  if (renamed != nullptr && event == EVENT_OBJECT_NAMECHANGE && object == OBJID_CLIENT &&
      child == CHILDID_SELF)
    renamed->push_back(hwnd);
}

TEST(Win32Accessibility, TheStatusIsAStatusBarThatAnnouncesItsNewName) {
  ShownForm f;
  HWND status = f.toolkit.control(control::kRunStatus);
  // A status bar, whose role the control gives itself: Wine's oleacc (8.0) has no proxy for the
  // class and would call it a client area.
  wchar_t kind[64] = {};
  GetClassNameW(status, kind, 64);
  EXPECT_EQ(std::wstring(kind), STATUSCLASSNAMEW);
  EXPECT_EQ(msaaOf(status).role, ROLE_SYSTEM_STATUSBAR);
  std::vector<HWND> seen;
  renamed = &seen;
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, &nameChanged,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  f.toolkit.label(control::kRunStatus).setCaption(kWaitingForAddress);
  const bool announced = f.settle([&] {
    for (HWND h : seen) {
      if (h == status) return true;
    }
    return false;
  });
  UnhookWinEvent(hook);
  renamed = nullptr;
  EXPECT_TRUE(announced);
  EXPECT_EQ(msaaOf(status).name, kWaitingForAddress);
  EXPECT_TRUE(IsWindowVisible(status));
  f.toolkit.label(control::kRunStatus).setCaption("");
  EXPECT_FALSE(IsWindowVisible(status));  // the findings' count in its place shows again
}

bool underWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The text the list's tooltip gives with the mouse over the item.
std::string tooltipOver(HWND list, int item) {
  RECT place{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&place));
  SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(place.left + 5, (place.top + place.bottom) / 2));
  for (HWND tip = nullptr; (tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr));) {
    if (GetWindow(tip, GW_OWNER) != GetAncestor(list, GA_ROOT)) continue;
    wchar_t text[1024] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = list;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return win32::utf8FromWide(text);
  }
  return "<no tooltip>";
}

// A finding longer than the list is wide takes more lines of its item, never a sideways scroll;
// a screen reader reads each item's text, and Ctrl+C copies a finding's whole text, which is its
// tooltip too.
TEST(Win32Accessibility, EachFindingIsAnItemReadWholeAndCopiedWhole) {
  ShownForm f;
  HWND list = f.toolkit.control(control::kFindingsList);
  const std::string line =
      "Problem: Quellar II is set to use the sound card 'Speakers (Realtek High Definition Audio "
      "with a name longer than any line of the list)', which this computer does not seem to have.";
  const std::string whole = line + " If it is a USB interface, check that it is plugged in.";
  ListBox& findings = f.toolkit.listBox(control::kFindingsList);
  findings.clear();
  findings.addDetailedItem(line, whole);
  findings.addItem("Note: short.");
  EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL, 0);
  const LRESULT tall = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  const LRESULT shortOne = SendMessageW(list, LB_GETITEMHEIGHT, 1, 0);
  EXPECT_GE(tall, 2 * shortOne - 4) << tall << " " << shortOne;

  // Windows' oleacc reads a list box's items as its children; Wine's (8.0) has no proxy for the
  // class, and reads none of any list box.
  if (!underWine()) {
    IAccessible* accessible = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(list, static_cast<DWORD>(OBJID_CLIENT),
                                                     __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&accessible))));
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 1;
    BSTR name = nullptr;
    EXPECT_EQ(accessible->get_accName(first, &name), S_OK);
    EXPECT_EQ(name != nullptr ? win32::utf8FromWide(name) : std::string(), line);
    SysFreeString(name);
    accessible->Release();
  }

  SetFocus(list);
  SendMessageW(list, LB_SETSEL, TRUE, 0);
  test::emptyClipboard();
  test::typeKeys({VK_CONTROL}, 'C');
  EXPECT_TRUE(f.settle([&] { return test::clipboardText() == whole; })) << test::clipboardText();

  // The mouse over an item: its whole text is the tooltip; over a plain item, none.
  EXPECT_EQ(tooltipOver(list, 0), whole);
  EXPECT_EQ(tooltipOver(list, 1), "");
}

}  // namespace
}  // namespace profiler
