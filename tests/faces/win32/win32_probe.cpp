// The Win32 window, shown under a display (Xvfb under Wine): the same Form1 behind native
// controls, driven and read back with the controls' own messages.

#include <gtest/gtest.h>
#include <windows.h>
// Needs the types of windows.h above.
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "faces/win32/win32_toolkit.h"
#include "platform/platform.h"
#include "platform/win32/text.h"
#include "support/refused_port.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

std::string textOf(HWND hwnd) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(hwnd, buffer, 1024);
  return win32::utf8FromWide(buffer);
}

void type(HWND edit, const std::wstring& text) { SetWindowTextW(edit, text.c_str()); }

std::string tabCaption(HWND tab, int index) {
  wchar_t text[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 128;
  SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return win32::utf8FromWide(text);
}

std::string listViewText(HWND view, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return win32::utf8FromWide(text);
}

// Keys as a user types them, through the system's input queue; each is pressed and released
// in order, with the modifiers held around them.
void press(std::initializer_list<WORD> modifiers, WORD key) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  for (WORD m : modifiers) add(m, false);
  add(key, false);
  add(key, true);
  for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) add(*m, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::string clipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "<clipboard busy>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = win32::utf8FromWide(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void clearClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// The rightmost inked column of a row of a list box drawn into memory, -1 when blank.
std::vector<int> rowEnds(HWND list) {
  RECT client;
  GetClientRect(list, &client);
  HDC screen = GetDC(list);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const COLORREF background = GetPixel(dc, client.right - 1, 1);
  std::vector<int> ends;
  const int rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    RECT rect{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    int end = -1;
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
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(list, screen);
  return ends;
}

// Keys sent with SendInput reach the foreground window. Window tests running at the same time in
// other processes (ctest -j2) take turns, so that none shows its window over another's typing.
class ScreenTurn {
 public:
  ScreenTurn() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\computer-profiler-face-tests")) {
    if (mutex_ != nullptr) WaitForSingleObject(mutex_, 300000);
  }
  ~ScreenTurn() {
    if (mutex_ == nullptr) return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  ScreenTurn(const ScreenTurn&) = delete;
  ScreenTurn& operator=(const ScreenTurn&) = delete;

 private:
  HANDLE mutex_;
};

class Win32FaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<test::TempFolder>("profiler-win32-face");
    folder_ = temp_->path();
    host_ = makeHostPlatform();
    toolkit_.build(form1Layout());
    toolkit_.setMessageBoxHook([this](const MessageBoxRequest& r) { messages_.push_back(r); });
    Form1Options options;
    options.outputFolder = folder_.string();
    options.openViewer = false;
    // The public-IP page is asked of a loopback port that refuses: no name lookup, no wait.
    Settings settings;
    settings.publicIpHost = refused_.host();
    form_ = std::make_unique<Form1>(toolkit_, host_->services(), settings, options);
    form_->Load();
    ShowWindow(toolkit_.window(), SW_SHOWNORMAL);
    UpdateWindow(toolkit_.window());
  }
  void TearDown() override {
    form_.reset();
    temp_.reset();
  }
  // Dispatches what is queued, as the window's message loop does, until the condition holds
  // (at most about five seconds).
  template <class Condition>
  bool pumpUntil(Condition condition) {
    for (int i = 0; i < 500; ++i) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) toolkit_.dispatch(message);
      if (condition()) return true;
      Sleep(10);
    }
    return false;
  }
  void focus(HWND control) {
    SetForegroundWindow(toolkit_.window());
    SetFocus(control);
    pumpUntil([] { return true; });
  }
  void clickCreate() { SendMessageW(toolkit_.control("cmdCreate"), BM_CLICK, 0, 0); }
  std::vector<std::filesystem::path> files() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      found.push_back(entry.path());
    return found;
  }

  ScreenTurn turn_;  // first: held until the window is gone
  std::unique_ptr<test::TempFolder> temp_;
  std::filesystem::path folder_;
  test::RefusedLoopbackPort refused_;
  std::unique_ptr<HostPlatform> host_;
  Win32Toolkit toolkit_;
  std::unique_ptr<Form1> form_;
  std::vector<MessageBoxRequest> messages_;
};

TEST_F(Win32FaceTest, CaptionTabsAndTheReportTroublePage) {
  EXPECT_EQ(textOf(toolkit_.window()),
            "Veldmark Dedovidazu Computer Profiler for Troubleshooting  1.0.2");
  HWND tab = toolkit_.tabControl();
  ASSERT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 10);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), kTabReportTrouble);
  const std::vector<std::string>& captions = form1Layout().tabCaptions;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tabCaption(tab, i), captions[static_cast<size_t>(i)]);
  EXPECT_EQ(tabCaption(tab, kTabReportTrouble), "Report Trouble");

  // Only the selected tab's controls are shown.
  EXPECT_TRUE(IsWindowVisible(toolkit_.control("txtName")));
  EXPECT_FALSE(IsWindowVisible(toolkit_.control("List1")));
  EXPECT_EQ(textOf(toolkit_.control("cmdCreate")), "Create Problem File");
  EXPECT_EQ(textOf(toolkit_.control("Label17")),
            "Describe the problem symptoms as fully as possible.");
}

TEST_F(Win32FaceTest, ChoosingATabShowsItsPageAndRunsTheClickHandler) {
  int clicks = 0;
  toolkit_.tabs().onClick([&] { ++clicks; });
  HWND tab = toolkit_.tabControl();
  // As a user's click does: the tab changes, then the control notifies its parent.
  SendMessageW(tab, TCM_SETCURSEL, kTabSystemInfo, 0);
  NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(toolkit_.window(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(IsWindowVisible(toolkit_.control("wanIPADDRESSlbl")));
  EXPECT_FALSE(IsWindowVisible(toolkit_.control("txtName")));
  EXPECT_EQ(textOf(toolkit_.control("wanIPADDRESSlbl")), "Info can't get your Wan Ip Address.");

  toolkit_.tabs().selectTab(kTabComputerProfile);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(IsWindowVisible(toolkit_.control("List1")));
  EXPECT_FALSE(IsWindowVisible(toolkit_.control("wanIPADDRESSlbl")));
}

TEST_F(Win32FaceTest, TypedTextBecomesAReportAndTheButtonIsDisabled) {
  type(toolkit_.control("txtName"), L"Jane Q Doe");
  type(toolkit_.control("txtProblem"), L"Crashes\r\noften");
  type(toolkit_.control("txtTriggers"), L"Start");
  clickCreate();

  ASSERT_EQ(form_->outcome(), ReportOutcome::Written) << form_->failureReason();
  EXPECT_TRUE(messages_.empty());
  std::ifstream in(std::filesystem::u8path(form_->reportPath()), std::ios::binary);
  std::stringstream report;
  report << in.rdbuf();
  EXPECT_EQ(
      report.str().rfind("***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane Q Doe\r\n"
                         "Description:\tCrashes\r\noften\r\nTriggers:\tStart\r\n",
                         0),
      0u);
  EXPECT_FALSE(IsWindowEnabled(toolkit_.control("cmdCreate")));
  EXPECT_EQ(textOf(toolkit_.control("LBLProblemFile"))
                .rfind(form_->reportPath() + " has been created.", 0),
            0u);

  // A disabled button raises no second run.
  clickCreate();
  toolkit_.button("cmdCreate").click();
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Win32FaceTest, EmptyNameOrDescriptionIsAskedForAndNoReportIsWritten) {
  struct Case {
    const wchar_t* name;
    const wchar_t* problem;
    const char* message;
  };
  const Case cases[] = {
      {L"", L"Crashes", "Please enter a name."},
      {L"Jane", L"", "Please enter a problem description."},
      {L"   ", L"Crashes", "You must Enter a name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages_.clear();
    type(toolkit_.control("txtName"), c.name);
    type(toolkit_.control("txtProblem"), c.problem);
    clickCreate();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, c.message);
    EXPECT_EQ(messages_[0].title, Settings{}.applicationTitle);
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(IsWindowEnabled(toolkit_.control("cmdCreate")));
  }
}

TEST_F(Win32FaceTest, DropDownSelectionFromCodeRunsTheHandlerEveryTime) {
  ComboBox& combo = toolkit_.comboBox("cboDevMode");
  HWND hwnd = toolkit_.control("cboDevMode");
  EXPECT_EQ(combo.selectedIndex(), -1);
  EXPECT_EQ(SendMessageW(hwnd, CB_GETCOUNT, 0, 0), 5);
  int clicks = 0;
  combo.onClick([&] { ++clicks; });
  combo.setSelectedIndex(4);
  combo.setSelectedIndex(4);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(SendMessageW(hwnd, CB_GETCURSEL, 0, 0), 4);
  wchar_t text[32] = {};
  SendMessageW(hwnd, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(win32::utf8FromWide(text), "Mixer");
  EXPECT_THROW(combo.setSelectedIndex(5), std::out_of_range);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Win32FaceTest, PanelsReadBackThroughTheControls) {
  ListBox& list = toolkit_.listBox("List1");
  list.addItem("Computer Name      : JANE-PC");
  list.addItem("User Name          : Zo\xC3\xAB");
  HWND listHwnd = toolkit_.control("List1");
  ASSERT_EQ(SendMessageW(listHwnd, LB_GETCOUNT, 0, 0), 2);
  wchar_t line[128] = {};
  SendMessageW(listHwnd, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(win32::utf8FromWide(line), "User Name          : Zo\xC3\xAB");

  ListView& view = toolkit_.listView("ListView1");
  view.addColumn({"", "WMI Property", std::nullopt});
  view.addColumn({"", "Value(s)", std::nullopt});
  int row = view.addRow("bios", "SMBIOSBIOSVersion");
  view.setSubItem(row, 1, "A very long BIOS version text that is wider than one inch");
  HWND viewHwnd = toolkit_.control("ListView1");
  EXPECT_EQ(listViewText(viewHwnd, 0, 0), "SMBIOSBIOSVersion");
  EXPECT_EQ(listViewText(viewHwnd, 0, 1),
            "A very long BIOS version text that is wider than one inch");
  EXPECT_EQ(view.findRow("bios"), std::optional<int>(0));
  EXPECT_THROW(view.addRow("bios", "again"), std::invalid_argument);

  const int before = static_cast<int>(SendMessageW(viewHwnd, LVM_GETCOLUMNWIDTH, 0, 0));
  EXPECT_EQ(before, twipsToPixels(1440, toolkit_.dpi()));
  view.autoSizeColumn(0);
  const int header = static_cast<int>(SendMessageW(viewHwnd, LVM_GETSTRINGWIDTHW, 0,
                                                   reinterpret_cast<LPARAM>(L"SMBIOSBIOSVersion")));
  const int after = static_cast<int>(SendMessageW(viewHwnd, LVM_GETCOLUMNWIDTH, 0, 0));
  EXPECT_GE(after, header);
  EXPECT_NEAR(*view.column(0).widthTwips, pixelsToTwips(after, toolkit_.dpi()), 0.01);

  Label& value = toolkit_.label("processorlbl");
  value.setCaption("Intel(R) Core(TM) i7 CPU");
  EXPECT_EQ(textOf(toolkit_.control("processorlbl")), "Intel(R) Core(TM) i7 CPU");
  RECT rect;
  GetWindowRect(toolkit_.control("processorlbl"), &rect);
  EXPECT_GT(rect.right - rect.left, 50);  // sized to its text
}

TEST_F(Win32FaceTest, SettingsValuesStartInOneColumn) {
  ListBox& list = toolkit_.listBox("ListSP1");
  // Equal values end at the same column only when they start at the same one.
  list.addItem("Skin\tClassic");
  list.addItem("Language directory and much more\tClassic");
  list.addItem("Lg\tClassic");
  EXPECT_EQ(list.item(1), "Language directory and much more\tClassic");
  toolkit_.tabs().selectTab(kTabQuellar1Registry);
  const std::vector<int> ends = rowEnds(toolkit_.control("ListSP1"));
  ASSERT_EQ(ends.size(), 3u);
  ASSERT_GT(ends[0], 0);
  EXPECT_EQ(ends[1], ends[0]);
  EXPECT_EQ(ends[2], ends[0]);
}

TEST_F(Win32FaceTest, TabLeavesTheDescriptionBoxAndCtrlTabSwitchesTabs) {
  HWND problem = toolkit_.control("txtProblem");
  HWND triggers = toolkit_.control("txtTriggers");
  focus(problem);
  ASSERT_EQ(GetFocus(), problem);
  press({}, VK_TAB);
  EXPECT_TRUE(pumpUntil([&] { return GetFocus() == triggers; }));
  EXPECT_EQ(textOf(triggers), "");  // the Tab moved on, it typed nothing
  press({VK_SHIFT}, VK_TAB);
  EXPECT_TRUE(pumpUntil([&] { return GetFocus() == problem; }));
  EXPECT_EQ(textOf(problem), "");

  press({VK_CONTROL}, VK_TAB);
  EXPECT_TRUE(pumpUntil([&] { return toolkit_.tabs().selectedTab() == 0; }));
  EXPECT_TRUE(IsWindowVisible(toolkit_.control("List1")));
  press({VK_CONTROL, VK_SHIFT}, VK_TAB);
  EXPECT_TRUE(pumpUntil([&] { return toolkit_.tabs().selectedTab() == kTabReportTrouble; }));
  EXPECT_TRUE(IsWindowVisible(problem));
}

TEST_F(Win32FaceTest, TheCheckBoxFollowsTheButtonInTheTabOrderAndSpaceTicksIt) {
  HWND button = toolkit_.control("cmdCreate");
  HWND box = toolkit_.control("chkPrivate");
  EXPECT_EQ(textOf(box), "Hide personal details");
  EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  CheckBox& chkPrivate = toolkit_.checkBox("chkPrivate");
  EXPECT_FALSE(chkPrivate.checked());
  focus(button);
  ASSERT_EQ(GetFocus(), button);
  press({}, VK_TAB);
  ASSERT_TRUE(pumpUntil([&] { return GetFocus() == box; }));
  press({}, VK_SPACE);
  EXPECT_TRUE(pumpUntil([&] { return chkPrivate.checked(); }));
  chkPrivate.setChecked(false);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Win32FaceTest, ListsAndListViewsCopyTheirSelectionOrEverything) {
  ListBox& list = toolkit_.listBox("ListSP2");
  list.addItem("Skin\tClassic");
  list.addItem("Volume\t80");
  list.addItem("Mode\t");
  ListView& view = toolkit_.listView("lvwHD");
  view.addColumn({"", "Name", std::nullopt});
  view.addColumn({"", "Type", std::nullopt});
  for (const char* drive : {"C:\\", "D:\\", "E:\\"}) {
    int row = view.addRow(drive, drive);
    view.setSubItem(row, 1, "Fixed");
  }
  struct Case {
    const char* name;
    int tab;
    const char* all;
    const char* second;
  };
  const Case cases[] = {
      {"ListSP2", kTabQuellar2Registry, "Skin\tClassic\r\nVolume\t80\r\nMode\t", "Volume\t80"},
      {"lvwHD", kTabDrivesSpace, "C:\\\tFixed\r\nD:\\\tFixed\r\nE:\\\tFixed", "D:\\\tFixed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit_.tabs().selectTab(c.tab);
    HWND hwnd = toolkit_.control(c.name);
    focus(hwnd);
    clearClipboard();
    press({VK_CONTROL}, 'A');
    press({VK_CONTROL}, 'C');
    EXPECT_TRUE(pumpUntil([&] { return clipboardText() == c.all; })) << clipboardText();

    // Only the second line selected.
    if (std::string(c.name) == "lvwHD") {
      ListView_SetItemState(hwnd, -1, 0, LVIS_SELECTED);
      ListView_SetItemState(hwnd, 1, LVIS_SELECTED, LVIS_SELECTED);
    } else {
      SendMessageW(hwnd, LB_SETSEL, FALSE, -1);
      SendMessageW(hwnd, LB_SETSEL, TRUE, 1);
    }
    press({VK_CONTROL}, 'C');
    EXPECT_TRUE(pumpUntil([&] { return clipboardText() == c.second; })) << clipboardText();

    // The context menu's "Copy &All", chosen by its access key while the menu is open.
    press({}, 'A');
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
    EXPECT_TRUE(pumpUntil([&] { return clipboardText() == c.all; })) << clipboardText();
  }
}

TEST_F(Win32FaceTest, ProcessColumnsLeaveRoomForTheVerticalScrollBar) {
  ListView& view = toolkit_.listView("LvW");
  // As the process list lays out its two columns: three quarters and the rest of the width.
  const double width = view.widthTwips();
  view.addColumn({"first", "Processes", width / 4 * 3});
  view.addColumn({"second", "ID", width - width / 4 * 3});
  for (int i = 0; i < 300; ++i) {
    const std::string id = std::to_string(i + 1);
    view.setSubItem(view.addRow("k" + id, "process-" + id), 1, id);
  }
  toolkit_.tabs().selectTab(kTabProcesses);
  HWND hwnd = toolkit_.control("LvW");
  UpdateWindow(hwnd);
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  EXPECT_NE(style & WS_VSCROLL, 0);
  EXPECT_EQ(style & WS_HSCROLL, 0);
}

}  // namespace
}  // namespace profiler
