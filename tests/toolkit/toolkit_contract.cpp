/*
 * Holds the behaviour that a toolkit has to show, as a table of plain functions that each work on
 * a FaceProbe. Registration goes through the table once for a given toolkit and turns each case
 * within the probe's reach into a Google Test test, which makes a new probe when it runs. The
 * cases act from two sides, through the probe as a user would and through the toolkit as the
 * program does, and compare what each side sees. Some put a real Form1 on fake services to follow
 * input through to a report, a sound or a repair. Effects that may arrive late are awaited with
 * the probe's settle before they are judged.
 */
#include "toolkit/toolkit_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "sysinfo/system_info_rows.h"

namespace profiler::test {
namespace {

constexpr const char* kReportFolder = "/reports";

// Form1 on the window, on fake services: what the window does with a run, not what the machine
// holds.
struct FormRun {
  // The form is put on the probe's own toolkit, so what the probe types and presses reaches it.
  // Load runs here too, so a test starts with a loaded form.
  explicit FormRun(Toolkit& toolkit) {
    // Set before the form is made, so that it matches the forward slash of the report folder.
    fake.runtime.separator = '/';
    Form1Options options;
    options.outputFolder = kReportFolder;
    options.openViewer = false;
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{}, options);
    form->Load();
  }
  // Declared before the form because members are destroyed in reverse order: the form goes first,
  // while the services it was given still exist.
  fakes::FakePlatform fake;
  std::unique_ptr<Form1> form;
};

// Puts the separator between lines only, never before the first or after the last: "a" and "b"
// with "\r\n" give "a\r\nb". No lines give an empty text.
std::string joined(const std::vector<std::string>& lines, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? separator : "") + lines[i];
  return text;
}

// No Form1 is made here, so the probe must arrive with the layout already built and the first page
// chosen. Later tests rely on that starting state.
void opensOnReportTroubleWithTheLayoutsTabs(FaceProbe& probe) {
  EXPECT_EQ(probe.windowTitle(), form1Layout().caption);
  EXPECT_EQ(probe.tabCaptions(), form1Layout().tabCaptions);
  ASSERT_EQ(probe.tabCaptions().size(), 10u);
  EXPECT_EQ(probe.toolkit().tabs().tabCaption(kTabMixer), "Mixer");
  EXPECT_EQ(probe.shownTab(), kTabReportTrouble);
  EXPECT_EQ(probe.toolkit().tabs().selectedTab(), kTabReportTrouble);
  EXPECT_EQ(probe.shownText("cmdCreate"), "Create Problem File");
  EXPECT_EQ(probe.shownText("Label17"), "Describe the problem symptoms as fully as possible.");
  EXPECT_EQ(probe.shownText("chkPrivate"), "Hide personal details");
  EXPECT_FALSE(probe.checked("chkPrivate"));
  EXPECT_FALSE(probe.toolkit().checkBox("chkPrivate").checked());
}

// A tab chosen by the user and one chosen from code must each run the handler exactly once. The
// count goes from 1 to 2; a toolkit that reported its own change twice would reach 3.
void selectingATabRunsTheClickHandler(FaceProbe& probe) {
  int clicks = 0;
  probe.toolkit().tabs().onClick([&] { ++clicks; });
  probe.chooseTab(kTabSystemInfo);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe.toolkit().tabs().selectedTab(), kTabSystemInfo);
  probe.toolkit().tabs().selectTab(kTabComputerProfile);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(probe.shownTab(), kTabComputerProfile);
}

// The control that should appear is awaited first. Only then is the old page's control checked,
// since before the switch is complete it could still be showing.
void onlyTheSelectedTabsControlsAreShown(FaceProbe& probe) {
  EXPECT_TRUE(probe.shown("txtName"));
  EXPECT_FALSE(probe.shown("List1"));
  probe.chooseTab(kTabSystemInfo);
  EXPECT_TRUE(probe.settle([&] { return probe.shown("wanIPADDRESSlbl"); }));
  EXPECT_FALSE(probe.shown("txtName"));
  EXPECT_EQ(probe.shownText("wanIPADDRESSlbl"), kWanLabelInitialText);
  probe.toolkit().tabs().selectTab(kTabComputerProfile);
  EXPECT_TRUE(probe.settle([&] { return probe.shown("List1"); }));
  EXPECT_FALSE(probe.shown("wanIPADDRESSlbl"));
}

// Follows one run from typing to the written file: the report must carry the three inputs in
// order, with the line break in the description as CR LF, and the buttons must change over from
// creating to sending.
void typedTextBecomesAReportAndTheButtonIsDisabled(FaceProbe& probe) {
  FormRun run(probe.toolkit());
  EXPECT_EQ(probe.windowTitle(),
            "Veldmark Dedovidazu Computer Profiler for Troubleshooting  1.0.2");
  EXPECT_FALSE(probe.enabled("cmdEmail"));  // nothing to send yet
  probe.type("txtName", "Jane Q Doe");
  probe.type("txtProblem", "Crashes\noften");
  probe.type("txtTriggers", "Start");
  probe.press("cmdCreate");

  // The checks below look the report up by its path, so there is no point in going on unless one
  // was written.
  ASSERT_EQ(run.form->outcome(), ReportOutcome::Written) << run.form->failureReason();
  EXPECT_TRUE(probe.messages().empty());
  const std::string& report = run.fake.files.written[run.form->reportPath()];
  // rfind with position 0 can match only at the start, so a result of 0 means "starts with" and
  // leaves the rest of the report open.
  EXPECT_EQ(report.rfind("***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane Q Doe\r\n"
                         "Description:\tCrashes\r\noften\r\nTriggers:\tStart\r\n",
                         0),
            0u);
  EXPECT_FALSE(probe.enabled("cmdCreate"));
  EXPECT_EQ(
      probe.shownText("LBLProblemFile").rfind(run.form->reportPath() + " has been created.", 0),
      0u);
  EXPECT_TRUE(probe.enabled("cmdEmail"));
  EXPECT_EQ(probe.shownText("cmdEmail"), "E-mail to Support");

  // A disabled button raises no second run.
  const size_t files = run.fake.files.written.size();
  // Tried both ways, as the user's press and as a click from code. Neither may add a file or bring
  // up a message.
  probe.press("cmdCreate");
  probe.toolkit().button("cmdCreate").click();
  EXPECT_TRUE(probe.messages().empty());
  EXPECT_EQ(run.fake.files.written.size(), files);
}

// The two clicks while enabled prove that the handler is connected and that both ways reach it.
// Only then does a count that stays at 2 after disabling show that the clicks were held back.
void aDisabledButtonRaisesNoClick(FaceProbe& probe) {
  Button& button = probe.toolkit().button("cmdCreate");
  int clicks = 0;
  button.onClick([&] { ++clicks; });
  probe.press("cmdCreate");
  button.click();
  EXPECT_EQ(clicks, 2);
  button.setEnabled(false);
  EXPECT_FALSE(probe.enabled("cmdCreate"));
  probe.press("cmdCreate");
  button.click();
  EXPECT_EQ(clicks, 2);
  button.setEnabled(true);
  EXPECT_TRUE(probe.enabled("cmdCreate"));
}

// All cases share one form, so each sets both boxes and leaves nothing over from the case before.
// A name of blanks is not the same as an empty one: it gets a message of its own.
void anEmptyNameOrDescriptionIsAskedForAndNoReportIsWritten(FaceProbe& probe) {
  FormRun run(probe.toolkit());
  struct Case {
    const char* name;
    const char* problem;
    const char* message;
  };
  const Case cases[] = {
      {"", "Crashes", "Please enter a name."},
      {"Jane", "", "Please enter a problem description."},
      {"   ", "Crashes", "You must Enter a name."},
  };
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    probe.type("txtName", c.name);
    probe.type("txtProblem", c.problem);
    probe.press("cmdCreate");
    const std::vector<MessageBoxRequest> messages = probe.messages();
    // The probe's list of messages keeps growing, so seen marks where the new one must be: index
    // 0, then 1, then 2. Exactly one may be added for a press, and the assertion also guards the
    // index used below.
    ASSERT_EQ(messages.size(), seen + 1);
    EXPECT_EQ(messages[seen].text, c.message);
    EXPECT_EQ(messages[seen].title, Settings{}.applicationTitle);
    seen = messages.size();
    EXPECT_TRUE(run.fake.files.written.empty());
    // A refused run has to leave the button usable, or the user could not correct the input and
    // the next case could not press it.
    EXPECT_TRUE(probe.enabled("cmdCreate"));
  }
}

// Choosing the entry that is already chosen must still run the handler, which a toolkit that
// reports only changes would not do.
void aDropDownChoiceFromCodeRunsTheHandlerEveryTime(FaceProbe& probe) {
  ComboBox& combo = probe.toolkit().comboBox("cboDevMode");
  EXPECT_EQ(combo.selectedIndex(), -1);
  EXPECT_EQ(probe.shownChoice("cboDevMode"), -1);
  const std::vector<std::string> items = probe.shownRows("cboDevMode");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[4], "Mixer");
  EXPECT_EQ(combo.item(4), "Mixer");
  std::vector<int> seen;
  // The handler reads the index back from the control, so the test also requires that the new
  // choice is in place before the handler runs.
  combo.onClick([&] { seen.push_back(combo.selectedIndex()); });
  combo.setSelectedIndex(4);
  combo.setSelectedIndex(4);
  EXPECT_EQ(probe.shownChoice("cboDevMode"), 4);
  combo.setSelectedIndex(0);
  EXPECT_EQ(seen, (std::vector<int>{4, 4, 0}));
  // Five items make 0 to 4 the valid indexes. 5 must throw before the handler is reached, so the
  // record still holds three entries.
  EXPECT_THROW(combo.setSelectedIndex(5), std::out_of_range);
  EXPECT_EQ(seen.size(), 3u);
}

// Puts text in from code and reads it back both through the probe and through the control, so that
// neither a lost row nor a changed character goes unnoticed.
void listsAndListViewsShowWhatThePanelsPut(FaceProbe& probe) {
  ListBox& list = probe.toolkit().listBox("List1");
  // The second line ends in a letter of two UTF-8 bytes, which must come back unchanged.
  const std::vector<std::string> lines = {"Computer Name      : JANE-PC",
                                          "User Name          : Zo\xC3\xAB"};
  for (const std::string& line : lines) list.addItem(line);
  EXPECT_EQ(probe.shownRows("List1"), lines);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(1), lines[1]);

  ListView& view = probe.toolkit().listView("ListView1");
  view.addColumn({"", "WMI Property", std::nullopt});
  view.addColumn({"", "Value(s)", std::nullopt});
  const std::string value = "A very long BIOS version text that is wider than one inch";
  // addRow returns the index of the new row, which setSubItem then fills. Sub-item 1 is the second
  // column, because the first one shows the row's own text.
  view.setSubItem(view.addRow("bios", "SMBIOSBIOSVersion"), 1, value);
  EXPECT_EQ(probe.shownRows("ListView1"),
            (std::vector<std::string>{"SMBIOSBIOSVersion\t" + value}));
  EXPECT_EQ(view.rowText(0), "SMBIOSBIOSVersion");
  EXPECT_EQ(view.subItem(0, 1), value);
  // Asking for a column past the two that exist gives an empty text and does not throw.
  EXPECT_EQ(view.subItem(0, 3), "");
  // Rows are found by the key given to addRow, not by the text they show. An unknown key gives no
  // index, and a key already in use is refused with an exception.
  EXPECT_EQ(view.findRow("bios"), std::optional<int>(0));
  EXPECT_EQ(view.findRow("none"), std::nullopt);
  EXPECT_THROW(view.addRow("bios", "again"), std::invalid_argument);

  // A column without a width is an inch wide; sized to its contents, it holds the widest.
  const double pixel = 1440.0 / 96.0;
  // The tolerance is one pixel at 96 DPI, 1440 / 96 = 15 twips, so a width from 1425 to 1455
  // passes.
  EXPECT_NEAR(probe.shownColumnTwips("ListView1", 0), 1440.0, pixel);
  view.autoSizeColumn(0);
  EXPECT_GE(*view.column(0).widthTwips, probe.textTwips("ListView1", "SMBIOSBIOSVersion"));
  // The width that code reads must follow the sizing. One left at the inch from before would
  // differ from what is shown.
  EXPECT_NEAR(*view.column(0).widthTwips, probe.shownColumnTwips("ListView1", 0), 0.01);

  probe.toolkit().label("processorlbl").setCaption("Intel(R) Core(TM) i7 CPU");
  EXPECT_EQ(probe.shownText("processorlbl"), "Intel(R) Core(TM) i7 CPU");
}

// The caption is set while another page is open, so the label has to have the right width once its
// own page is shown. The width is read anew at each try, since the layout may catch up later.
void labelsSizedToTheirTextFitIt(FaceProbe& probe) {
  const std::string text = "Intel(R) Core(TM) i7 CPU at a good many gigahertz";
  probe.toolkit().label("processorlbl").setCaption(text);
  probe.chooseTab(kTabSystemInfo);
  ASSERT_TRUE(probe.settle([&] { return probe.shown("processorlbl"); }));
  EXPECT_TRUE(probe.settle([&] {
    return probe.widthTwips("processorlbl") >= probe.textTwips("processorlbl", text);
  })) << probe.widthTwips("processorlbl")
      << " < " << probe.textTwips("processorlbl", text);
}

// All three rows have the same value, so the right ends of their drawn text agree only if the
// values start together. The middle name is much longer than the others, which would push its
// value to a later tab stop if the stops were fixed and narrow.
void settingsValuesStartInOneColumn(FaceProbe& probe) {
  ListBox& list = probe.toolkit().listBox("ListSP1");
  // Equal values end at the same column only when they start at the same one.
  list.addItem("Skin\tClassic");
  list.addItem("Language directory and much more\tClassic");
  list.addItem("Lg\tClassic");
  // However the row is drawn, code must get back the text it put in, with its single tab.
  EXPECT_EQ(list.item(1), "Language directory and much more\tClassic");
  probe.toolkit().tabs().selectTab(kTabQuellar1Registry);
  ASSERT_TRUE(probe.settle([&] { return probe.shown("ListSP1"); }));
  const std::vector<int> ends = probe.inkEnds("ListSP1");
  ASSERT_EQ(ends.size(), 3u);
  // Three rows with nothing drawn would also be equal, so the first end has to be a real position
  // before the others are compared with it.
  ASSERT_GT(ends[0], 0);
  EXPECT_EQ(ends[1], ends[0]);
  EXPECT_EQ(ends[2], ends[0]);
}

// The box is read through the toolkit after a key press and through the probe after a change from
// code, so the state has to travel in both directions.
void theCheckBoxFollowsTheButtonInTheTabOrderAndSpaceTicksIt(FaceProbe& probe) {
  CheckBox& box = probe.toolkit().checkBox("chkPrivate");
  probe.focus("cmdCreate");
  ASSERT_EQ(probe.focused(), "cmdCreate");
  probe.press(Key::Tab);
  ASSERT_TRUE(probe.settle([&] { return probe.focused() == "chkPrivate"; })) << probe.focused();
  probe.press(Key::Space);
  EXPECT_TRUE(probe.settle([&] { return box.checked(); }));
  box.setChecked(false);
  EXPECT_FALSE(probe.checked("chkPrivate"));
}

// A multi-line box could take the Tab key as text. Here it must pass the focus on, and Shift+Tab
// must bring it back, with both boxes still empty.
void tabLeavesTheDescriptionBox(FaceProbe& probe) {
  probe.focus("txtProblem");
  ASSERT_EQ(probe.focused(), "txtProblem");
  probe.press(Key::Tab);
  EXPECT_TRUE(probe.settle([&] { return probe.focused() == "txtTriggers"; })) << probe.focused();
  EXPECT_EQ(probe.shownText("txtTriggers"), "");  // the Tab moved on, it typed nothing
  probe.press(Key::ShiftTab);
  EXPECT_TRUE(probe.settle([&] { return probe.focused() == "txtProblem"; })) << probe.focused();
  EXPECT_EQ(probe.shownText("txtProblem"), "");
}

// Each case starts with the focus inside a control that might use the keys itself, and tries both
// directions from there.
void ctrlTabSwitchesTabsFromAnyControl(FaceProbe& probe) {
  struct Case {
    const char* name;
    int tab;
    const char* onNextTab;  // a control the next tab's page shows
  };
  // The last tab wraps to the first; the drop-downs keep no Ctrl+Tab for themselves.
  const Case cases[] = {{"txtProblem", kTabReportTrouble, "List1"},
                        {"txtName", kTabReportTrouble, "List1"},
                        {"cboDevMode", kTabMixer, "ListSP1"},
                        {"LvW", kTabProcesses, "ListView1"}};
  const int count = static_cast<int>(form1Layout().tabCaptions.size());
  Toolkit& toolkit = probe.toolkit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit.tabs().selectTab(c.tab);
    probe.focus(c.name);
    probe.press(Key::CtrlTab);
    const int next = (c.tab + 1) % count;
    EXPECT_TRUE(probe.settle([&] { return toolkit.tabs().selectedTab() == next; }));
    EXPECT_EQ(probe.shownTab(), next);
    EXPECT_TRUE(probe.settle([&] { return probe.shown(c.onNextTab); }));
    // Ctrl+Tab has moved to another page, so the tab and the focus are put back before the other
    // direction is tried.
    toolkit.tabs().selectTab(c.tab);
    probe.focus(c.name);
    probe.press(Key::CtrlShiftTab);
    // Adding count keeps the left side from going below zero, as -1 % 10 is -1 in C++. With ten
    // tabs, index 0 goes back to (0 + 10 - 1) % 10 = 9.
    const int previous = (c.tab + count - 1) % count;
    EXPECT_TRUE(probe.settle([&] { return toolkit.tabs().selectedTab() == previous; }));
  }
}

// Checks copying by keyboard and by menu, on a list box and on a list view. A list view's row must
// be copied as its columns with a tab between them, the same form a list box line already has.
void listsAndListViewsCopyTheirSelectionOrEverything(FaceProbe& probe) {
  ListBox& list = probe.toolkit().listBox("ListSP2");
  // The last line has a name and no value; its tab at the end must survive the copy.
  for (const char* line : {"Skin\tClassic", "Volume\t80", "Mode\t"}) list.addItem(line);
  ListView& view = probe.toolkit().listView("lvwHD");
  view.addColumn({"", "Name", std::nullopt});
  view.addColumn({"", "Type", std::nullopt});
  for (const char* drive : {"/", "/home", "/boot"})
    view.setSubItem(view.addRow(drive, drive), 1, "Fixed");
  struct Case {
    const char* name;
    int tab;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ListSP2", kTabQuellar2Registry, {"Skin\tClassic", "Volume\t80", "Mode\t"}},
      {"lvwHD", kTabDrivesSpace, {"/\tFixed", "/home\tFixed", "/boot\tFixed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The line break on the clipboard is the probe's to tell, so the expected text is joined with
    // that and not with a fixed one.
    const std::string all = joined(c.lines, probe.lineBreak());
    const std::string& second = c.lines[1];
    auto copied = [&](const std::string& wanted) {
      return probe.settle([&] { return probe.clipboard() == wanted; });
    };
    probe.toolkit().tabs().selectTab(c.tab);
    probe.focus(c.name);
    // Emptied first, so that a text left by an earlier copy cannot pass for this one. The
    // single-row copy further down needs no clearing: the clipboard then holds all three lines,
    // which differ from the one expected.
    probe.clearClipboard();
    probe.press(Key::CtrlA);
    probe.press(Key::CtrlC);
    EXPECT_TRUE(copied(all)) << probe.clipboard();

    probe.selectOnly(c.name, 1);
    probe.press(Key::CtrlC);
    EXPECT_TRUE(copied(second)) << probe.clipboard();

    probe.clearClipboard();
    // The second row is still the only one selected. With true the menu must copy everything in
    // spite of that, and with false only that row.
    probe.copyFromMenu(c.name, true);
    EXPECT_TRUE(copied(all)) << probe.clipboard();
    probe.clearClipboard();
    probe.copyFromMenu(c.name, false);
    EXPECT_TRUE(copied(second)) << probe.clipboard();
  }
}

// The columns together take the full width of the view and 300 rows bring up the vertical bar,
// which takes its room from the same width. The view must allow for it, or a horizontal bar would
// appear as well.
void processColumnsLeaveRoomForTheVerticalScrollBar(FaceProbe& probe) {
  ListView& view = probe.toolkit().listView("LvW");
  // As the process list lays out its two columns: three quarters and the rest of the width.
  const double width = view.widthTwips();
  view.addColumn({"first", "Processes", width / 4 * 3});
  // The rest is found by subtraction, so the two columns add up to the view's width: of 4000
  // twips, 3000 and then 1000.
  view.addColumn({"second", "ID", width - width / 4 * 3});
  for (int i = 1; i <= 300; ++i) {
    const std::string id = std::to_string(i);
    view.setSubItem(view.addRow("k" + id, "process-" + id), 1, id);
  }
  probe.toolkit().tabs().selectTab(kTabProcesses);
  ASSERT_TRUE(probe.settle([&] { return probe.scrollBars("LvW").vertical; }));
  EXPECT_FALSE(probe.scrollBars("LvW").horizontal);
}

// Labels are left out of the expected Tab order; every other kind of control counts as a stop.
bool takesFocus(const ControlLayout& control) { return control.kind != ControlKind::Label; }

// Each input, drop-down, list and list view is named for a screen reader as the layout says, and
// keeps its name whatever it holds.
void everyInputAndListIsNamedForAScreenReader(FaceProbe& probe) {
  // The controls are filled before their names are read, so a name taken from the content instead
  // of the layout would be noticed.
  probe.type("txtName", "Jane Q Doe");
  probe.type("txtProblem", "Crashes");
  probe.toolkit().listBox("List1").addItem("Computer Name      : JANE-PC");
  probe.toolkit().comboBox("cboDevMode").setSelectedIndex(4);
  int named = 0;
  for (const ControlLayout& control : form1Layout().controls) {
    if (control.accessibleName.empty()) continue;
    SCOPED_TRACE(control.name);
    EXPECT_EQ(probe.accessibleName(control.name), control.accessibleName);
    ++named;
  }
  // Controls without a name are skipped above, so without this lower bound a layout that names
  // nothing would pass.
  EXPECT_GE(named, 12);  // five inputs and drop-downs, seven lists and list views
}

// Alt and the access key press "Create Problem File" and "E-mail to Support", wherever the focus
// is on their tab; the captions show as they are.
void altAndTheAccessKeyPressTheButtons(FaceProbe& probe) {
  EXPECT_EQ(probe.shownText("cmdCreate"), "Create Problem File");
  EXPECT_EQ(probe.shownText("cmdEmail"), "E-mail to Support");
  int creates = 0;
  int emails = 0;
  // No Form1 is on the window here. The handlers only count, so a key that pressed the wrong
  // button, or pressed one twice, shows in the numbers.
  probe.toolkit().button("cmdCreate").onClick([&] { ++creates; });
  probe.toolkit().button("cmdEmail").onClick([&] { ++emails; });
  probe.focus("txtProblem");
  probe.pressWithAlt('C');
  EXPECT_TRUE(probe.settle([&] { return creates == 1; })) << creates;
  EXPECT_EQ(emails, 0);
  probe.focus("txtName");
  probe.pressWithAlt('E');
  EXPECT_TRUE(probe.settle([&] { return emails == 1; })) << emails;
  EXPECT_EQ(creates, 1);
  EXPECT_EQ(probe.shownText("txtName"), "");  // the key typed nothing
  EXPECT_EQ(probe.shownText("txtProblem"), "");
}

// The window opens with the focus in "Name": what the user types first is the name.
void theFocusStartsInTheName(FaceProbe& probe) {
  EXPECT_TRUE(probe.settle([&] { return probe.focused() == "txtName"; })) << probe.focused();
}

// Alt and a label's key move the focus to the input it names; the check box's key ticks it.
// Labels and the check box show their captions as they are.
void altAndALabelsKeyReachItsInput(FaceProbe& probe) {
  EXPECT_EQ(probe.shownText("Label2"), "Name");
  EXPECT_EQ(probe.shownText("Label17"), "Describe the problem symptoms as fully as possible.");
  EXPECT_EQ(probe.shownText("chkPrivate"), "Hide personal details");
  // The focus starts in "Name", so that key is tried last: by then the focus is elsewhere, and the
  // key has to bring it back.
  const struct {
    char key;
    const char* input;
  } cases[] = {{'D', "txtProblem"}, {'W', "txtTriggers"}, {'N', "txtName"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    probe.pressWithAlt(c.key);
    EXPECT_TRUE(probe.settle([&] { return probe.focused() == c.input; })) << probe.focused();
  }
  probe.pressWithAlt('H');
  EXPECT_TRUE(probe.settle([&] { return probe.checked("chkPrivate"); }));
  EXPECT_EQ(probe.shownText("txtName"), "");  // the keys typed nothing
  EXPECT_EQ(probe.shownText("txtProblem"), "");
}

// The closing text takes the focus when told to, and its text is copied with the keyboard.
void theClosingTextIsReachedAndCopiedWithTheKeyboard(FaceProbe& probe) {
  const std::string path = "/home/jane/090305_Jane_Trouble.txt";
  probe.toolkit().label("LBLProblemFile").setCaption(path + " has been created.");
  // The caption is set first, so the focus goes to a label that has text to select and copy.
  probe.toolkit().focus("LBLProblemFile");
  ASSERT_TRUE(probe.settle([&] { return probe.focused() == "LBLProblemFile"; })) << probe.focused();
  probe.clearClipboard();
  probe.press(Key::CtrlA);
  probe.press(Key::CtrlC);
  // The whole caption is copied, path and closing words, so the path is searched for within the
  // clipboard's text.
  EXPECT_TRUE(probe.settle([&] { return probe.clipboard().find(path) != std::string::npos; }))
      << probe.clipboard();
  // Tab comes back to it from the findings' list before it.
  probe.focus("txtFindings");
  probe.press(Key::Tab);
  EXPECT_TRUE(probe.settle([&] { return probe.focused() == "LBLProblemFile"; })) << probe.focused();
}

// Tab moves the focus through each page's controls as they are read: top to bottom, left to
// right (the layout's order, form_layout_test.cpp).
void theFocusFollowsTheReadingOrderOfEachTab(FaceProbe& probe) {
  const FormLayout& layout = form1Layout();
  for (int tab = 0; tab < static_cast<int>(layout.tabCaptions.size()); ++tab) {
    std::vector<std::string> order;
    // The expected order is the order in which the layout lists the page's controls, so a control
    // added to the layout is covered without a change here.
    for (const ControlLayout& control : layout.controls) {
      if (control.tab == tab && takesFocus(control)) order.push_back(control.name);
    }
    // A page with one stop or none has no step from one control to the next to check, and
    // order.front() needs at least one.
    if (order.size() < 2) continue;
    SCOPED_TRACE(layout.tabCaptions[static_cast<size_t>(tab)]);
    probe.toolkit().tabs().selectTab(tab);
    ASSERT_TRUE(probe.settle([&] { return probe.shown(order.front()); }));
    probe.focus(order.front());
    ASSERT_EQ(probe.focused(), order.front());
    for (size_t i = 1; i < order.size(); ++i) {
      probe.press(Key::Tab);
      EXPECT_TRUE(probe.settle([&] { return probe.focused() == order[i]; }))
          << "after " << order[i - 1] << ": " << probe.focused() << ", not " << order[i];
    }
    // Starts at the last control, where the forward pass left the focus, and goes back to the
    // first. For three controls i is 2 and then 1, checking the moves to order[1] and order[0];
    // ending at 1 keeps i - 1 from wrapping below zero.
    for (size_t i = order.size() - 1; i > 0; --i) {
      probe.press(Key::ShiftTab);
      EXPECT_TRUE(probe.settle([&] { return probe.focused() == order[i - 1]; }))
          << "before " << order[i] << ": " << probe.focused() << ", not " << order[i - 1];
    }
  }
}

// The window measures the layout's outer size, frame included (1440 twips to the inch), and the
// tab control inside it still holds every control whole.
void theWindowHasTheLayoutsOuterSizeAndCutsNoControl(FaceProbe& probe) {
  const FormLayout& layout = form1Layout();
  const Size outer = probe.outerTwips();
  const double pixel = 1440.0 / 96.0;  // at most a pixel off, at 96 DPI or more
  EXPECT_NEAR(outer.width, layout.outerWidth, pixel);
  EXPECT_NEAR(outer.height, layout.outerHeight, pixel);
  for (const ControlLayout& control : layout.controls) {
    if (control.autoSize) continue;  // sized to its text
    SCOPED_TRACE(control.name);
    // A status shows only while it has something to say.
    if (control.status) probe.toolkit().label(control.name).setCaption("Waiting");
    probe.toolkit().tabs().selectTab(control.tab);
    ASSERT_TRUE(probe.settle([&] { return probe.shown(control.name); }));
    EXPECT_TRUE(probe.wholeInsideItsPage(control.name));
  }
}

// Makes the default output device with one level in percent for each channel: {70, 70} is a stereo
// pair that can be heard, {0, 0} with muted set is one that cannot.
SoundDevice speakersAt(std::vector<double> levels, bool muted) {
  SoundDevice speakers;
  speakers.layer = SoundLayer::Server;
  speakers.id = "alsa_output.analog-stereo";
  speakers.name = "Speakers";
  speakers.isDefault = true;
  speakers.muted = muted;
  speakers.channelPercent = std::move(levels);
  return speakers;
}

// Fills in the two required inputs and runs the report. A failed ASSERT leaves only this helper,
// and the calling test goes on after it.
void createReport(FaceProbe& probe, FormRun& run) {
  probe.type("txtName", "Jane Q Doe");
  probe.type("txtProblem", "No sound");
  probe.press("cmdCreate");
  ASSERT_TRUE(probe.settle([&] { return run.form->outcome() != ReportOutcome::NotRun; }));
  ASSERT_EQ(run.form->outcome(), ReportOutcome::Written) << run.form->failureReason();
}

// "Play Test Sound" plays the chime on the output and asks whether it was heard; the answer
// given before "Create Problem File" is the report's finding.
void theTestSoundsAnswerGoesIntoTheFindings(FaceProbe& probe) {
  FormRun run(probe.toolkit());
  // The form is already loaded at this point, so the device has to be looked up when a button is
  // pressed, not remembered from the start.
  run.fake.sound.said.devices = {speakersAt({70, 70}, false)};
  EXPECT_EQ(probe.shownText("cmdTestSound"), "Play Test Sound");
  struct Case {
    bool answer;
    const char* finding;
  };
  const Case cases[] = {
      {false, "The test sound played on 'Speakers' was not heard."},
      {true, "The test sound played on 'Speakers' was heard."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finding);
    // Both counts are taken before the press. The test then asks for exactly one more question and
    // one more sound, whatever earlier rounds left behind.
    const size_t seen = probe.messages().size();
    const size_t played = run.fake.sound.played.size();
    // The answer must be set before the press, as the question is answered while the press is
    // being handled.
    probe.answerQuestions(c.answer);
    probe.press("cmdTestSound");
    ASSERT_TRUE(probe.settle([&] { return probe.messages().size() == seen + 1; }));
    EXPECT_EQ(run.fake.sound.played.size(), played + 1);
    const MessageBoxRequest asked = probe.messages().back();
    EXPECT_EQ(asked.text, "Did you hear the test sound on 'Speakers'?");
    EXPECT_TRUE(asked.yesNo);
    createReport(probe, run);
    const std::vector<std::string> rows = probe.shownRows("txtFindings");
    const std::string finding = c.finding;
    // A row begins with a prefix of its own, so only its end is compared. Neither of the two
    // findings is the end of the other, so the wrong answer cannot match.
    EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                           [&](const std::string& row) { return row.ends_with(": " + finding); }),
              rows.end())
        << ::testing::PrintToString(rows);
    // A written report disables the button, so it is enabled by hand for the next round.
    probe.toolkit().button("cmdCreate").setEnabled(true);
  }
  // A device that cannot play is said at once, with the reason.
  run.fake.sound.playFails = failure(ErrorKind::Failed, "the output is busy");
  probe.press("cmdTestSound");
  // The last message so far is a yes/no question. One that is not must therefore be the new
  // message about the failure.
  ASSERT_TRUE(probe.settle([&] { return !probe.messages().back().yesNo; }));
  EXPECT_EQ(probe.messages().back().text,
            "The test sound could not be played on 'Speakers': the output is busy.");
}

// "Fix" is enabled only after a run found what it can mend; it lists the changes, asks once,
// makes them when the answer is Yes and says what the device shows now.
void theFixButtonMendsWhatTheFindingsCanOnly(FaceProbe& probe) {
  FormRun run(probe.toolkit());
  EXPECT_EQ(probe.shownText("cmdFix"), "Fix");
  EXPECT_FALSE(probe.enabled("cmdFix"));
  // Begins with a device that needs nothing, to show that a run alone does not enable "Fix".
  run.fake.sound.said.devices = {speakersAt({70, 70}, false)};
  createReport(probe, run);
  EXPECT_FALSE(probe.enabled("cmdFix")) << "nothing to mend";

  run.fake.sound.said.devices = {speakersAt({0, 0}, true)};
  probe.toolkit().button("cmdCreate").setEnabled(true);
  createReport(probe, run);
  ASSERT_TRUE(probe.enabled("cmdFix"));
  // One line for each change, in the order in which they are made: first the mute is lifted, then
  // the level goes from 0 to 50 %.
  const std::string plan =
      "These changes will be made:\nUnmute 'Speakers'.\nRaise 'Speakers' to 50 %."
      "\n\nMake them now?";
  // No changes nothing, and the button stays.
  probe.answerQuestions(false);
  probe.press("cmdFix");
  ASSERT_TRUE(probe.settle([&] { return !probe.messages().empty(); }));
  EXPECT_EQ(probe.messages().back().text, plan);
  EXPECT_TRUE(run.fake.sound.changes.empty());
  EXPECT_TRUE(probe.enabled("cmdFix"));

  probe.answerQuestions(true);
  // Yes leads to two more messages, the same question again at index seen and then the result as
  // the last one, so both are awaited together.
  const size_t seen = probe.messages().size();
  probe.press("cmdFix");
  ASSERT_TRUE(probe.settle([&] { return probe.messages().size() == seen + 2; }));
  EXPECT_EQ(probe.messages()[seen].text, plan);
  // The level is set for each channel: two channels at 0 become "50 50".
  EXPECT_EQ(run.fake.sound.changes,
            (std::vector<std::string>{"alsa_output.analog-stereo unmuted",
                                      "alsa_output.analog-stereo at 50 50"}));
  EXPECT_EQ(probe.messages().back().text,
            "'Speakers' was muted; it is unmuted now.\n'Speakers' was at 0 %; it is at 50 % now.");
  EXPECT_FALSE(probe.messages().back().yesNo);
  // After what was found, in the findings' list, a change a line.
  const std::vector<std::string> rows = probe.shownRows("txtFindings");
  // More than two rows are needed, both for stepping back two from the end and because the
  // findings must still stand before the two changes.
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(rows.end() - 2, rows.end()),
            (std::vector<std::string>{"'Speakers' was muted; it is unmuted now.",
                                      "'Speakers' was at 0 %; it is at 50 % now."}));
  EXPECT_EQ(rows.front().rfind("Problem: ", 0), 0u) << rows.front();
  EXPECT_FALSE(probe.enabled("cmdFix")) << "done once";
}

// The needs are bits that can be combined; 0 means the case runs on every probe. The case itself
// is a plain function, so it keeps nothing from one run to the next.
struct ContractCase {
  const char* name;
  unsigned needs;  // kReach* flags
  void (*run)(FaceProbe& probe);
};

// A function above runs only if it has a row here. The row also states what the function asks of a
// probe, so one that begins to use the keyboard, screen, clipboard or accessible names needs the
// matching flag as well.
const ContractCase kContract[] = {
    {"OpensOnReportTroubleWithTheLayoutsTabs", 0, &opensOnReportTroubleWithTheLayoutsTabs},
    {"SelectingATabRunsTheClickHandler", 0, &selectingATabRunsTheClickHandler},
    {"OnlyTheSelectedTabsControlsAreShown", kReachScreen, &onlyTheSelectedTabsControlsAreShown},
    {"TypedTextBecomesAReportAndTheButtonIsDisabled", 0,
     &typedTextBecomesAReportAndTheButtonIsDisabled},
    {"ADisabledButtonRaisesNoClick", 0, &aDisabledButtonRaisesNoClick},
    {"TheTestSoundsAnswerGoesIntoTheFindings", 0, &theTestSoundsAnswerGoesIntoTheFindings},
    {"TheFixButtonMendsWhatTheFindingsCanOnly", 0, &theFixButtonMendsWhatTheFindingsCanOnly},
    {"AnEmptyNameOrDescriptionIsAskedForAndNoReportIsWritten", 0,
     &anEmptyNameOrDescriptionIsAskedForAndNoReportIsWritten},
    {"ADropDownChoiceFromCodeRunsTheHandlerEveryTime", 0,
     &aDropDownChoiceFromCodeRunsTheHandlerEveryTime},
    {"ListsAndListViewsShowWhatThePanelsPut", 0, &listsAndListViewsShowWhatThePanelsPut},
    {"LabelsSizedToTheirTextFitIt", kReachScreen, &labelsSizedToTheirTextFitIt},
    {"SettingsValuesStartInOneColumn", kReachScreen, &settingsValuesStartInOneColumn},
    {"TheCheckBoxFollowsTheButtonInTheTabOrderAndSpaceTicksIt", kReachKeyboard,
     &theCheckBoxFollowsTheButtonInTheTabOrderAndSpaceTicksIt},
    {"TabLeavesTheDescriptionBox", kReachKeyboard, &tabLeavesTheDescriptionBox},
    {"CtrlTabSwitchesTabsFromAnyControl", kReachKeyboard | kReachScreen,
     &ctrlTabSwitchesTabsFromAnyControl},
    {"ListsAndListViewsCopyTheirSelectionOrEverything", kReachKeyboard | kReachClipboard,
     &listsAndListViewsCopyTheirSelectionOrEverything},
    {"ProcessColumnsLeaveRoomForTheVerticalScrollBar", kReachScreen,
     &processColumnsLeaveRoomForTheVerticalScrollBar},
    {"EveryInputAndListIsNamedForAScreenReader", kReachAssistive,
     &everyInputAndListIsNamedForAScreenReader},
    {"AltAndTheAccessKeyPressTheButtons", kReachKeyboard, &altAndTheAccessKeyPressTheButtons},
    {"TheFocusStartsInTheName", kReachKeyboard, &theFocusStartsInTheName},
    {"AltAndALabelsKeyReachItsInput", kReachKeyboard, &altAndALabelsKeyReachItsInput},
    {"TheClosingTextIsReachedAndCopiedWithTheKeyboard", kReachKeyboard | kReachClipboard,
     &theClosingTextIsReachedAndCopiedWithTheKeyboard},
    {"TheFocusFollowsTheReadingOrderOfEachTab", kReachKeyboard | kReachScreen,
     &theFocusFollowsTheReadingOrderOfEachTab},
    {"TheWindowHasTheLayoutsOuterSizeAndCutsNoControl", kReachScreen,
     &theWindowHasTheLayoutsOuterSizeAndCutsNoControl},
};

// Wraps one function of the table as a Google Test test. Running it makes a probe, hands it to the
// function and destroys it at the end, so handlers, text and messages do not pass from one case to
// another.
class ContractTest : public ::testing::Test {
 public:
  ContractTest(ProbeMaker make, void (*run)(FaceProbe&)) : make_(std::move(make)), run_(run) {}
  void TestBody() override {
    // Made here and not at registration, so a test that is filtered out never builds a toolkit.
    std::unique_ptr<FaceProbe> probe = make_();
    run_(*probe);
  }

 private:
  ProbeMaker make_;
  void (*run_)(FaceProbe&);
};

}  // namespace

// Called once for each toolkit under test. The face only names the suite, "Memory" giving
// "MemoryToolkitContract", while reach tells which cases can run on it.
void registerToolkitContract(const std::string& face, unsigned reach, ProbeMaker make) {
  const std::string suite = face + "ToolkitContract";
  // Each factory takes its own copy of make and of the function, because Google Test calls it only
  // after this function has returned. Google Test also owns and deletes the test that it gets
  // back.
  for (const ContractCase& c : kContract) {
    // What remains after masking are needs the probe does not meet. A case that needs keyboard and
    // screen, on a probe with the keyboard only, keeps the screen bit and is left out. It is then
    // not registered at all, so it does not appear as skipped.
    if ((c.needs & ~reach) != 0) continue;
    ::testing::RegisterTest(
        suite.c_str(), c.name, nullptr, nullptr, __FILE__, __LINE__,
        [make, run = c.run]() -> ::testing::Test* { return new ContractTest(make, run); });
  }
}

}  // namespace profiler::test
