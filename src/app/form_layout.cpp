#include "app/form_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/control_names.h"
#include "common/number_format.h"
#include "sysinfo/system_info_rows.h"

namespace profiler {
namespace {

// Colours come in pairs: a fixed text colour has its background fixed with it, and the other way
// round, so that a desktop's own colours (a dark theme) never meet one of them alone.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kDarkRed{192, 0, 0};
constexpr Rgb kLightYellow{255, 255, 192};
constexpr Rgb kLightFace{240, 240, 240};  // the light desktop's own face colour

ControlLayout control(ControlKind kind, std::string name, int tab, int left, int top, int width,
                      int height, std::string text = {}) {
  ControlLayout layout;
  layout.kind = kind;
  layout.name = std::move(name);
  layout.tab = tab;
  layout.left = left;
  layout.top = top;
  layout.width = width;
  layout.height = height;
  layout.text = std::move(text);
  return layout;
}

// An input, drop-down, list or list view with the name assistive technology gives it.
ControlLayout named(ControlLayout layout, std::string accessibleName) {
  layout.accessibleName = std::move(accessibleName);
  return layout;
}

// Where the System Info values start, and the room a caption leaves before its value.
constexpr int kInfoValueLeft = 4080;
constexpr int kInfoGap = 60;

// The caption and value labels of the System Info tab: bold, transparent, sized to their text.
ControlLayout infoLabel(std::string name, int tab, int left, int top, std::string text,
                        bool value) {
  ControlLayout label =
      control(ControlKind::Label, std::move(name), tab, left, top, 0, 240, std::move(text));
  label.font = FontChoice{"MS Sans Serif", 9.75, true};
  label.autoSize = true;
  label.transparent = true;
  if (value) {
    label.foreground = kDarkRed;
    label.background = kLightFace;
  } else {
    label.maxWidth = kInfoValueLeft - left - kInfoGap;  // never up to its value
  }
  return label;
}

// The label that tells what an input holds: Alt and its access key move the focus there.
ControlLayout labelFor(ControlLayout label, const char* buddy, char accessKey) {
  label.buddy = buddy;
  label.accessKey = accessKey;
  return label;
}

ControlLayout multiLineTextBox(std::string name, int left, int top, int width, int height,
                               std::string accessibleName) {
  ControlLayout box =
      control(ControlKind::TextBox, std::move(name), kTabReportTrouble, left, top, width, height);
  box.accessibleName = std::move(accessibleName);
  box.multiLine = true;
  box.scrollBars = true;
  return box;
}

// Tab 0: the Computer Profile list, fixed pitch so that its padded names line up.
void addComputerProfileTab(std::vector<ControlLayout>& c) {
  ControlLayout list1 = control(ControlKind::ListBox, control::kComputerProfileList,
                                kTabComputerProfile, 330, 1200, 8895, 5160);
  list1.accessibleName = "Computer profile";
  list1.font = FontChoice{"Courier New", 9.75, false};
  list1.foreground = kBlack;
  list1.background = kLightYellow;
  c.push_back(list1);
}

// Tab 1: a caption label and a value label on one row for each System Info value.
void addSystemInfoTab(std::vector<ControlLayout>& c) {
  constexpr int kInfoRowTops[] = {1350, 1710, 2070, 2430, 2790, 3150, 3480,
                                  3870, 4230, 4590, 4950, 5310, 5670, 6030};
  std::vector<const SystemInfoRow*> shown;  // top to bottom, as the controls are made
  for (const SystemInfoRow& row : systemInfoRows()) shown.push_back(&row);
  std::sort(shown.begin(), shown.end(),
            [](const SystemInfoRow* a, const SystemInfoRow* b) { return a->tabRow < b->tabRow; });
  for (const SystemInfoRow* info : shown) {
    const SystemInfoRow& row = *info;
    const int top = kInfoRowTops[row.tabRow];
    c.push_back(infoLabel("InfoCaption" + decimal(static_cast<std::uint64_t>(row.tabRow)),
                          kTabSystemInfo, 600, top, std::string(row.caption), false));
    c.push_back(infoLabel(std::string(row.control), kTabSystemInfo, kInfoValueLeft, top,
                          std::string(row.initial), true));
  }
}

// Tabs 2 to 4: the inventory list views.
void addInventoryTabs(std::vector<ControlLayout>& c) {
  c.push_back(named(
      control(ControlKind::ListView, control::kDrivesView, kTabDrivesSpace, 330, 1200, 9855, 5160),
      "Drives space"));
  c.push_back(named(
      control(ControlKind::ListView, control::kProcessesView, kTabProcesses, 330, 1200, 9855, 4560),
      "Running processes"));
  c.push_back(infoLabel("LabelProcesses", kTabProcesses, 600, 6000, "Total Processes :", false));
  c.push_back(infoLabel(control::kProcessCount, kTabProcesses, 2880, 6000, "", true));
  c.push_back(
      named(control(ControlKind::ListView, control::kBiosView, kTabBiosInfo, 330, 1200, 9855, 5160),
            "BIOS information"));
}

// Tab 5: the mixer panel.
void addMixerTab(std::vector<ControlLayout>& c) {
  ControlLayout devMode =
      control(ControlKind::ComboBox, control::kDeviceKinds, kTabMixer, 3000, 1530, 1215, 315);
  devMode.items = {"WaveIn", "WaveOut", "MidiIn", "MidiOut", "Mixer"};
  devMode.accessibleName = "Device kind";
  c.push_back(devMode);
  c.push_back(
      named(control(ControlKind::ComboBox, control::kDevices, kTabMixer, 4290, 1530, 4065, 315),
            "Device"));
  c.push_back(
      named(control(ControlKind::ListBox, control::kMixerList, kTabMixer, 2970, 1950, 5340, 3960),
            "Mixer lines"));
}

// Tabs 6 and 7: the companion product's stored settings.
void addCompanionTabs(std::vector<ControlLayout>& c) {
  c.push_back(named(control(ControlKind::ListBox, control::kRelease1Settings, kTabQuellar1Registry,
                            330, 1200, 9855, 5160),
                    "Quellar 1.X settings"));
  c.push_back(named(control(ControlKind::ListBox, control::kReleaseIISettings, kTabQuellar2Registry,
                            330, 1200, 9855, 5160),
                    "Quellar 2.X settings"));
}

// Tab 8: About.
void addAboutTab(std::vector<ControlLayout>& c) {
  ControlLayout about = control(ControlKind::Label, "Label19", kTabAbout, 1050, 1800, 8400, 375,
                                "Use thiis program to report problems with Quellar 2.X software.");
  about.font = FontChoice{"MS Sans Serif", 9.75, true};
  c.push_back(about);
  c.push_back(control(ControlKind::Label, "Label20", kTabAbout, 1050, 2550, 8400, 255,
                      "Copyright (C) 2009 Veldmark Dedovidazu. All rights reserved."));
  c.push_back(control(ControlKind::Label, "Label21", kTabAbout, 1050, 3000, 8400, 255,
                      "http://www.veldmark.example/"));
}

// Tab 9: Report Trouble. The form on the left, what acts on it beside the triggers, the findings
// under both at the tab's whole width, so that each shows whole on its line.
void addReportTroubleTab(std::vector<ControlLayout>& c) {
  c.push_back(labelFor(
      control(ControlKind::Label, "Label2", kTabReportTrouble, 1050, 600, 1335, 225, "Name"),
      control::kName, 'N'));
  c.push_back(
      named(control(ControlKind::TextBox, control::kName, kTabReportTrouble, 1620, 600, 3015, 315),
            "Name"));
  c.push_back(labelFor(control(ControlKind::Label, "Label17", kTabReportTrouble, 1050, 960, 8025,
                               255, "Describe the problem symptoms as fully as possible."),
                       control::kProblem, 'D'));
  c.push_back(multiLineTextBox(control::kProblem, 1080, 1245, 8415, 930, "Problem description"));
  c.push_back(
      labelFor(control(ControlKind::Label, "Label18", kTabReportTrouble, 1080, 2235, 7125, 225,
                       "What actions seem to trigger the problem?  What mode is the program in? "),
               control::kTriggers, 'W'));
  c.push_back(multiLineTextBox(control::kTriggers, 1080, 2490, 5175, 1050, "Triggers"));
  // Alt and a letter of the caption press a button or the check box, or move the focus to the
  // input a label names.
  ControlLayout create = control(ControlKind::Button, control::kCreate, kTabReportTrouble, 6630,
                                 2490, 3555, 405, "Create Problem File");
  create.font = FontChoice{"MS Sans Serif", 13.5, false};
  create.accessKey = 'C';
  c.push_back(create);
  ControlLayout hide = control(ControlKind::CheckBox, control::kPrivate, kTabReportTrouble, 6630,
                               2940, 2465, 255, "Hide personal details");
  hide.accessKey = 'H';
  c.push_back(hide);
  // After the form so that typing and Tab never land on them: the test sound, whose answer goes
  // into the next report, and "Fix", enabled by Form1 when a finding of the last run can be
  // mended.
  ControlLayout testSound = control(ControlKind::Button, control::kTestSound, kTabReportTrouble,
                                    6630, 3225, 1830, 315, "Play Test Sound");
  testSound.accessKey = 'P';
  c.push_back(testSound);
  ControlLayout fix = control(ControlKind::Button, control::kFixSound, kTabReportTrouble, 9285,
                              3225, 900, 315, "Fix");
  fix.accessKey = 'F';
  c.push_back(fix);
  // What the last run found, one finding an item, wrapped at the list's width: its first
  // sentence, the whole text as the item's tooltip and what copying it gives. Six lines tall.
  ControlLayout findings = named(control(ControlKind::ListBox, control::kFindingsList,
                                         kTabReportTrouble, 1080, 3600, 9105, 1290),
                                 "Findings");
  findings.wrapItems = true;
  c.push_back(findings);
}

// Tab 9, under the findings: what the run says, and what can be done with the report.
void addReportTroubleResult(std::vector<ControlLayout>& c) {
  // The closing text names the report's path: the focus goes there after a run, and the path
  // can be selected and copied with the keyboard.
  ControlLayout problemFile =
      control(ControlKind::Label, control::kProblemFile, kTabReportTrouble, 1050, 4935, 7545, 1065);
  problemFile.multiLine = true;
  problemFile.selectable = true;
  c.push_back(problemFile);
  // Beside it, the folder that holds the report; enabled by Form1 once a report is written.
  ControlLayout openFolder = control(ControlKind::Button, control::kOpenFolder, kTabReportTrouble,
                                     8700, 4935, 1485, 315, "Open Folder");
  openFolder.accessKey = 'O';
  c.push_back(openFolder);
  // Under the closing text, beside the button: what the run found, counted by level.
  ControlLayout findingsCount = control(ControlKind::Label, control::kFindingsCount,
                                        kTabReportTrouble, 4800, 6075, 5385, 255);
  findingsCount.font = FontChoice{"MS Sans Serif", 8.25, true};
  c.push_back(findingsCount);
  // In the same place, what a run waits for while it waits: the findings are counted only after
  // the run, so the two texts never show at once.
  ControlLayout runStatus =
      control(ControlKind::Label, control::kRunStatus, kTabReportTrouble, 4800, 6075, 5385, 255);
  runStatus.status = true;
  c.push_back(runStatus);
  // Enabled by Form1 once a report is written.
  ControlLayout email = control(ControlKind::Button, control::kEmail, kTabReportTrouble, 1050, 6045,
                                3555, 315, "E-mail to Support");
  email.accessKey = 'E';
  c.push_back(email);
}

FormLayout buildLayout() {
  FormLayout form;
  form.caption = kBaseCaption;
  form.outerWidth = 10740;
  form.outerHeight = 7005;
  form.tabLeft = 150;
  form.tabTop = 60;
  form.tabWidth = 10545;
  form.tabHeight = 6705;
  form.tabCaptions = {"Computer Profile",
                      "System Info",
                      "Drives Space",
                      "Processes",
                      "Bios Info",
                      "Mixer",
                      "Quellar 1.X Registry",
                      "Quellar 2.X Registry",
                      "About",
                      "Report Trouble"};
  form.selectedTab = kTabReportTrouble;
  // The user's first act is typing a name: it goes into the box at once.
  form.firstFocus = control::kName;
  auto& c = form.controls;
  // Every list ends where the lowest control of the window does (6360 twips), so that the tab
  // control fits the client area a window of the outer size above leaves inside its frame.
  addComputerProfileTab(c);
  addSystemInfoTab(c);
  addInventoryTabs(c);
  addMixerTab(c);
  addCompanionTabs(c);
  addAboutTab(c);
  addReportTroubleTab(c);
  addReportTroubleResult(c);
  return form;
}

}  // namespace

const FormLayout& form1Layout() {
  static const FormLayout layout = buildLayout();
  return layout;
}

}  // namespace profiler
