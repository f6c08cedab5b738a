// The Win32 window, shown under a display (Xvfb under Wine): the same Form1 behind native
// controls, driven and read back with the controls' own messages.

#include <gtest/gtest.h>
#include <windows.h>
// Needs the types of windows.h above.
#include <commctrl.h>

#include <filesystem>
#include <fstream>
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

// Copies at most 1023 characters plus the terminating null, so a longer text comes back cut. The
// zeroed buffer makes a window without text read as "".
std::string textOf(HWND hwnd) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(hwnd, buffer, 1024);
  return win32::utf8FromWide(buffer);
}

// Replaces the whole text of the edit instead of adding to it, so a test can call it repeatedly on
// one box. Line ends must be given as CR LF.
void type(HWND edit, const std::wstring& text) { SetWindowTextW(edit, text.c_str()); }

// The control writes the caption into the caller's buffer. The mask asks for the text alone, and
// cchTextMax counts the terminating null.
std::string tabCaption(HWND tab, int index) {
  wchar_t text[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 128;
  SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return win32::utf8FromWide(text);
}

// The row travels in wParam and the column in iSubItem, where 0 is the item's own text and 1 the
// first cell after it.
std::string listViewText(HWND view, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return win32::utf8FromWide(text);
}

// Each test gets its own shown window, loaded form and empty output folder. Checks go to the
// native controls through toolkit_, or to form_ for the outcome of a run.
class Win32FaceTest : public ::testing::Test {
 protected:
  // The order matters: the controls are built before the form that works on them, and the message
  // hook is set before Load, so that a request raised while loading is recorded too.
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
  // The form goes first, while the toolkit and the host platform it was given still exist. The
  // folder is removed once no form is left to use it.
  void TearDown() override {
    form_.reset();
    temp_.reset();
  }
  // SendMessageW returns only after the click has been handled, so a test can check the result on
  // its next line.
  void clickCreate() { SendMessageW(toolkit_.control("cmdCreate"), BM_CLICK, 0, 0); }
  // Lists the folder's direct entries in no particular order. An empty result therefore also rules
  // out a leftover temporary file there.
  std::vector<std::filesystem::path> files() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      found.push_back(entry.path());
    return found;
  }

  std::unique_ptr<test::TempFolder> temp_;
  std::filesystem::path folder_;
  test::RefusedLoopbackPort refused_;
  // host_ and toolkit_ are declared before form_. Members are destroyed in reverse order, so the
  // form still goes before them if SetUp ends early.
  std::unique_ptr<HostPlatform> host_;
  Win32Toolkit toolkit_;
  std::unique_ptr<Form1> form_;
  std::vector<MessageBoxRequest> messages_;
};

TEST_F(Win32FaceTest, CaptionTabsAndTheReportTroublePage) {
  EXPECT_EQ(textOf(toolkit_.window()),
            "Veldmark Dedovidazu Computer Profiler for Troubleshooting  1.0.2");
  HWND tab = toolkit_.tabControl();
  // Fatal on a mismatch, because the loop below asks for tabs 0 to 9.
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
  // TCM_SETCURSEL sends no TCN_SELCHANGE of its own, so the test has to send the notification,
  // with the tab control named as its source.
  NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(toolkit_.window(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(IsWindowVisible(toolkit_.control("wanIPADDRESSlbl")));
  EXPECT_FALSE(IsWindowVisible(toolkit_.control("txtName")));
  // The fixture points the public-IP host at a port that refuses, so the label holds the failure
  // text and no address.
  EXPECT_EQ(textOf(toolkit_.control("wanIPADDRESSlbl")), "Info can't get your Wan Ip Address.");

  // Selecting from code must have the same effect as a click: the page changes and the handler
  // runs, taking the count from 1 to 2 without a notification from the test.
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

  // Fatal, since the steps below read the file at reportPath(). The failure reason is printed with
  // it.
  ASSERT_EQ(form_->outcome(), ReportOutcome::Written) << form_->failureReason();
  EXPECT_TRUE(messages_.empty());
  // Binary mode keeps each CR LF as it is on disk, which the comparison below spells out. The path
  // is held as UTF-8, hence u8path.
  std::ifstream in(std::filesystem::u8path(form_->reportPath()), std::ios::binary);
  std::stringstream report;
  report << in.rdbuf();
  // rfind with position 0 can match only at the very start, so this is a "starts with" check. What
  // follows the Triggers line is left open.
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
  // The second click is tried by both routes, the native message above and the toolkit's own
  // button.
  toolkit_.button("cmdCreate").click();
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Win32FaceTest, EmptyNameOrDescriptionIsAskedForAndNoReportIsWritten) {
  // An empty name and a name of blanks get different messages, so "" and "   " are separate cases.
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
    // All cases share one form and one list of messages. Without the clearing, the second case
    // would count 2 messages and not 1.
    messages_.clear();
    type(toolkit_.control("txtName"), c.name);
    type(toolkit_.control("txtProblem"), c.problem);
    clickCreate();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, c.message);
    EXPECT_EQ(messages_[0].title, Settings{}.applicationTitle);
    EXPECT_TRUE(files().empty());
    // The button must stay usable after a refusal; the next case clicks the same one.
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
  // Choosing the index that is already selected must still run the handler, so two calls give 2
  // clicks.
  combo.setSelectedIndex(4);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(SendMessageW(hwnd, CB_GETCURSEL, 0, 0), 4);
  // CB_GETLBTEXT takes no buffer length, so the buffer must be large enough for the item: "Mixer"
  // needs 6 characters with its null.
  wchar_t text[32] = {};
  SendMessageW(hwnd, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(win32::utf8FromWide(text), "Mixer");
  // Five items make 0 to 4 the valid indexes. Index 5 must throw before the handler runs, which
  // the unchanged count shows.
  EXPECT_THROW(combo.setSelectedIndex(5), std::out_of_range);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Win32FaceTest, PanelsReadBackThroughTheControls) {
  ListBox& list = toolkit_.listBox("List1");
  list.addItem("Computer Name      : JANE-PC");
  // The bytes C3 AB are one accented letter in UTF-8. Reading the line back proves the conversion
  // to UTF-16 and back.
  list.addItem("User Name          : Zo\xC3\xAB");
  HWND listHwnd = toolkit_.control("List1");
  ASSERT_EQ(SendMessageW(listHwnd, LB_GETCOUNT, 0, 0), 2);
  wchar_t line[128] = {};
  SendMessageW(listHwnd, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(win32::utf8FromWide(line), "User Name          : Zo\xC3\xAB");

  ListView& view = toolkit_.listView("ListView1");
  view.addColumn({"", "WMI Property", std::nullopt});
  view.addColumn({"", "Value(s)", std::nullopt});
  // The first argument is the key by which findRow finds the row, the second is the text of column
  // 0. A key may be used only once, so the second "bios" below throws.
  int row = view.addRow("bios", "SMBIOSBIOSVersion");
  view.setSubItem(row, 1, "A very long BIOS version text that is wider than one inch");
  HWND viewHwnd = toolkit_.control("ListView1");
  EXPECT_EQ(listViewText(viewHwnd, 0, 0), "SMBIOSBIOSVersion");
  EXPECT_EQ(listViewText(viewHwnd, 0, 1),
            "A very long BIOS version text that is wider than one inch");
  EXPECT_EQ(view.findRow("bios"), std::optional<int>(0));
  EXPECT_THROW(view.addRow("bios", "again"), std::invalid_argument);

  const int before = static_cast<int>(SendMessageW(viewHwnd, LVM_GETCOLUMNWIDTH, 0, 0));
  // A column added without a width gets 1440 twips, one inch: 96 pixels at 96 dpi.
  EXPECT_EQ(before, twipsToPixels(1440, toolkit_.dpi()));
  view.autoSizeColumn(0);
  // The bare width of the cell's text in the view's font. The sized column may be wider, for
  // padding, but not narrower.
  const int header = static_cast<int>(SendMessageW(viewHwnd, LVM_GETSTRINGWIDTHW, 0,
                                                   reinterpret_cast<LPARAM>(L"SMBIOSBIOSVersion")));
  const int after = static_cast<int>(SendMessageW(viewHwnd, LVM_GETCOLUMNWIDTH, 0, 0));
  EXPECT_GE(after, header);
  // The width kept by the toolkit must follow the control's new width. The small tolerance allows
  // for floating-point conversion.
  EXPECT_NEAR(*view.column(0).widthTwips, pixelsToTwips(after, toolkit_.dpi()), 0.01);

  Label& value = toolkit_.label("processorlbl");
  value.setCaption("Intel(R) Core(TM) i7 CPU");
  EXPECT_EQ(textOf(toolkit_.control("processorlbl")), "Intel(R) Core(TM) i7 CPU");
  RECT rect;
  GetWindowRect(toolkit_.control("processorlbl"), &rect);
  EXPECT_GT(rect.right - rect.left, 50);  // sized to its text
}

}  // namespace
}  // namespace profiler
