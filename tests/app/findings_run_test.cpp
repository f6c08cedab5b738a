// What a report run finds: its last section, the Report Trouble tab's count and list, and the
// findings hidden as the report hides what names the user or the machine.
#include <gtest/gtest.h>

#include <string>

#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "support/healthy_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

using namespace mixer_fixture;

struct ReportRun {
  ReportRun() {
    test::makeHealthy(fake);
    toolkit.build(form1Layout());
  }
  void create(bool hidePersonalDetails = false) {
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{});
    toolkit.textBox(control::kName).setText("Jane");
    toolkit.textBox(control::kProblem).setText("No sound");
    toolkit.checkBox(control::kPrivate).setChecked(hidePersonalDetails);
    toolkit.button(control::kCreate).click();
    ASSERT_EQ(form->outcome(), ReportOutcome::Written) << form->failureReason();
  }
  /// The report from its Findings banner on.
  std::string findingsSection() const {
    const std::string& report = fake.files.written.begin()->second;
    const std::size_t at = report.rfind("\r\n\r\n***** Findings ******");
    if (at == std::string::npos) return {};
    // The report's own details follow the findings.
    const std::size_t details = report.find("\r\n\r\n***** Report Details ******", at + 1);
    return report.substr(at, details == std::string::npos ? std::string::npos : details - at);
  }
  std::string count() { return toolkit.label(control::kFindingsCount).caption(); }
  /// The findings' list as shown, one line each, and as copied: a finding's whole text.
  std::string list() { return lines(false); }
  std::string copied() { return lines(true); }
  std::string lines(bool whole) {
    const ListBox& box = toolkit.listBox(control::kFindingsList);
    std::string text;
    for (int i = 0; i < box.count(); ++i) {
      const std::string detail = whole ? box.itemDetail(i) : std::string();
      text += (i > 0 ? "\n" : "") + (detail.empty() ? box.item(i) : detail);
    }
    return text;
  }

  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  // Declared last so that it is destroyed first, while the toolkit and the fake it was built on
  // still exist.
  std::unique_ptr<Form1> form;
};

TEST(FindingsRun, AHealthyMachineEndsTheReportWithNoProblemsFound) {
  ReportRun run;
  run.create();
  EXPECT_EQ(run.findingsSection(),
            "\r\n\r\n***** Findings ******\r\n\r\n\r\nNo problems found.\r\n");
  EXPECT_EQ(run.count(), "No problems found.");
  EXPECT_EQ(run.list(), "No problems found.");
  // The section follows the BIOS section; the lines before it are those of a run without it.
  const std::string& report = run.fake.files.written.begin()->second;
  EXPECT_LT(report.find("***** BIOS ******"), report.find("***** Findings ******"));
}

TEST(FindingsRun, WhatTheMachineShowsBecomesFindingsInTheReportAndOnTheTab) {
  ReportRun run;
  run.fake.multimedia.mixers = {
      {destination(line("Speakers", 4, 2, {volume({40000, 40000}), mute(true)}), 0)}};
  run.fake.settingsStore.applications["Quellar II"]["Settings"] = {{"SoundCardName", "SB Live"}};
  run.fake.drives.drives = {{"C:", "System", 100 * test::kGiB, test::kGiB / 2}};
  run.fake.download.pages.clear();
  run.create();
  const std::string muted =
      "The output 'Speakers' of 'HD Audio Mixer' is muted, so nothing plays through it. Unmute it "
      "in your computer's sound settings.";
  const std::string missing =
      "Quellar II is set to use the sound card 'SB Live', which this computer does not seem to "
      "have. If it is a USB interface, check that it is plugged in and switched on; otherwise "
      "choose one of this computer's sound devices in Quellar II's settings.";
  const std::string full =
      "The drive 'C:' has only 512 MiB free (0 % of it). Programs may fail to save files; free "
      "some space on it.";
  const std::string offline =
      "The public address could not be fetched, so this report lacks it. This does not affect "
      "sound; the computer may be offline, or a proxy or a firewall may block the page.";
  EXPECT_EQ(run.findingsSection(), "\r\n\r\n***** Findings ******\r\n\r\n\r\nProblem:\t" + missing +
                                       "\r\nProblem:\t" + muted + "\r\nWarning:\t" + full +
                                       "\r\nNote:\t" + offline + "\r\n");
  EXPECT_EQ(run.count(), "Findings: 2 problems, 1 warning, 1 note");
  // On the tab, each finding on a line of its own: what is wrong; copied, the whole text.
  EXPECT_EQ(run.list(),
            "Problem: Quellar II is set to use the sound card 'SB Live', which this computer does "
            "not seem to have.\nProblem: The output 'Speakers' of 'HD Audio Mixer' is muted, so "
            "nothing plays through it.\nWarning: The drive 'C:' has only 512 MiB free (0 % of "
            "it).\nNote: The public address could not be fetched, so this report lacks it.");
  EXPECT_EQ(run.copied(), "Problem: " + missing + "\nProblem: " + muted + "\nWarning: " + full +
                              "\nNote: " + offline);
  EXPECT_EQ(run.form->findings().size(), 4u);
}

TEST(FindingsRun, TheReportsFolderDriveIsLookedAtAsTheSystemDriveIs) {
  ReportRun run;
  run.fake.drives.drives = {{"C:", "System", 100 * test::kGiB, 40 * test::kGiB},
                            {"D:", "Data", 100 * test::kGiB, 4 * test::kGiB},
                            {"E:", "Other", 100 * test::kGiB, 0}};
  run.fake.runtime.programFolder = "d:\\Profiler";
  run.create();
  EXPECT_NE(run.findingsSection().find("Warning:\tThe drive 'D:' has only 4096 MiB free (4 %"),
            std::string::npos)
      << run.findingsSection();
  EXPECT_EQ(run.findingsSection().find("'E:'"), std::string::npos);
}

// The sound system's view, asked on the tail's thread, reaches the findings as it was said: here a
// Windows machine whose audio service is stopped and whose Quellar device is unplugged, while its
// winmm mixer says every line is at 0 (as Wine's does): only the service and the device are said.
TEST(FindingsRun, TheSoundSystemsViewReachesTheFindings) {
  ReportRun run;
  run.fake.multimedia.mixers = {
      {destination(line("Master Volume", 4, 2, {volume({0, 0}), mute(false)}), 0)}};
  run.fake.settingsStore.applications["Quellar II"]["Settings"] = {
      {"SoundCardName", "Studio-Capture 2 (USB)"}};
  SoundSurvey& said = run.fake.sound.said;
  said.server = SoundServerHealth{"Windows Audio", true, true, false, "stopped"};
  SoundDevice speakers;
  speakers.layer = SoundLayer::Endpoint;
  speakers.name = "Speakers (Realtek High Definition Audio)";
  speakers.isDefault = true;
  speakers.muted = false;
  speakers.channelPercent = std::vector<double>{60, 60};
  SoundDevice studio = speakers;
  studio.name = "Studio-Capture 2 (USB)";
  studio.isDefault = false;
  studio.state = SoundDeviceState::Unplugged;
  said.devices = {speakers, studio};
  run.create();
  const std::string section = run.findingsSection();
  EXPECT_NE(section.find("Problem:\tThe audio service 'Windows Audio' is stopped"),
            std::string::npos)
      << section;
  EXPECT_NE(section.find("Problem:\tQuellar II's device 'Studio-Capture 2 (USB)' is unplugged."),
            std::string::npos)
      << section;
  EXPECT_EQ(section.find("Master Volume"), std::string::npos) << section;
  EXPECT_EQ(run.count(), "Findings: 2 problems, 0 warnings, 0 notes");
  EXPECT_EQ(run.fake.sound.surveys, 1);
}

SoundDevice pulseSink(std::string name, std::vector<double> levels, bool muted) {
  SoundDevice sink;
  sink.id = name;
  sink.name = std::move(name);
  sink.isDefault = true;
  sink.muted = muted;
  sink.channelPercent = std::move(levels);
  return sink;
}

// With fixing asked for, what can be mended is changed before the Findings section is written,
// and each change follows the finding it mends, as the device was read again after it.
TEST(FindingsRun, AFixFollowsTheFindingItMends) {
  ReportRun run;
  run.fake.sound.said.server = SoundServerHealth{"PulseAudio", false, true, true, ""};
  run.fake.sound.said.devices = {pulseSink("Speakers", {0, 0}, true)};
  run.fake.settingsStore.applications["Quellar II"]["Settings"] = {{"SoundCardName", "Speakers"}};
  Form1Options options;
  options.fixSound = true;
  run.form = std::make_unique<Form1>(run.toolkit, run.fake.services(), Settings{}, options);
  run.toolkit.textBox(control::kName).setText("Jane");
  run.toolkit.textBox(control::kProblem).setText("No sound");
  run.toolkit.button(control::kCreate).click();
  const std::string section = run.findingsSection();
  const std::string muted = "Problem:\tThe sound output 'Speakers' is muted";
  const std::string unmuted = "Note:\tThis program unmuted 'Speakers', which was muted.";
  const std::string raised = "Note:\tThis program raised 'Speakers' from 0 % to 50 %.";
  ASSERT_NE(section.find(muted), std::string::npos) << section;
  EXPECT_LT(section.find(muted), section.find(unmuted)) << section;
  EXPECT_LT(section.find(unmuted), section.find(raised)) << section;
  EXPECT_EQ(run.fake.sound.changes,
            (std::vector<std::string>{"Speakers unmuted", "Speakers at 50 50"}));
  ASSERT_EQ(run.form->soundFixes().size(), 2u);

  // A system that takes the change and keeps its old setting: said so, nothing claimed.
  run.fake.sound.said.devices = {pulseSink("Speakers", {70, 70}, true)};
  run.fake.sound.keepsSettings = true;
  run.fake.files.written.clear();
  run.form->CreateProblemFile();
  EXPECT_NE(run.findingsSection().find("Note:\tThis program could not change 'Speakers': the "
                                       "system kept its setting."),
            std::string::npos)
      << run.findingsSection();
  EXPECT_EQ(run.findingsSection().find("This program unmuted"), std::string::npos);
}

// The test sound plays on the output Quellar II uses, and the user's answer is a finding.
TEST(FindingsRun, TheTestSoundsAnswerIsAFinding) {
  ReportRun run;
  run.fake.sound.said.server = SoundServerHealth{"PulseAudio", false, true, true, ""};
  SoundDevice studio = pulseSink("Studio_Out", {80, 80}, false);
  studio.id = "studio";
  studio.isDefault = false;
  studio.sampleRate = 44100;
  run.fake.sound.said.devices = {pulseSink("Speakers", {70, 70}, false), studio};
  run.fake.settingsStore.applications["Quellar II"]["Settings"] = {{"SoundCardName", "Studio_Out"}};
  struct Case {
    const char* name;
    std::optional<bool> heard;
    std::string expected;
  };
  const Case cases[] = {
      {"not heard", false,
       "Problem:\tThe test sound played on 'Studio_Out' was not heard. Check that the speakers or "
       "headphones on it are connected, switched on and turned up."},
      {"heard", true, "Note:\tThe test sound played on 'Studio_Out' was heard."},
      {"not answered", std::nullopt,
       "Note:\tThe test sound was played on 'Studio_Out'; whether it was heard was not confirmed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.fake.sound.played.clear();
    run.form = std::make_unique<Form1>(run.toolkit, run.fake.services(), Settings{});
    const TestSoundFacts& played = run.form->PlayTestSound();
    EXPECT_TRUE(played.played) << played.reason;
    ASSERT_EQ(run.fake.sound.played.size(), 1u);
    EXPECT_EQ(run.fake.sound.played[0].id, "studio");
    EXPECT_EQ(run.fake.sound.played[0].frames, 44100u);
    if (c.heard) run.form->SetTestSoundHeard(*c.heard);
    run.fake.files.written.clear();
    run.toolkit.textBox(control::kName).setText("Jane");
    run.toolkit.textBox(control::kProblem).setText("No sound");
    run.form->CreateProblemFile();
    EXPECT_NE(run.findingsSection().find(c.expected), std::string::npos) << run.findingsSection();
  }

  // A device that cannot play says why.
  run.fake.sound.playFails = failure(ErrorKind::Failed, "Device or resource busy");
  run.form = std::make_unique<Form1>(run.toolkit, run.fake.services(), Settings{});
  run.form->PlayTestSound();
  run.fake.files.written.clear();
  run.form->CreateProblemFile();
  EXPECT_NE(run.findingsSection().find("Problem:\tThe test sound could not be played on "
                                       "'Studio_Out': Device or resource busy."),
            std::string::npos)
      << run.findingsSection();
}

// The report's folder is judged by its own file system, whatever its kind: a nearly full tmpfs
// is no fixed disk, and a relative folder is asked as given.
TEST(FindingsRun, TheReportFolderIsJudgedByItsOwnFileSystem) {
  ReportRun run;
  run.fake.drives.drives = {{"C:", "System", 100 * test::kGiB, 40 * test::kGiB}};
  run.fake.drives.spaceOfFolders = FolderSpace{"/tmp", 64 * test::kMiB, 3 * test::kMiB};
  run.fake.runtime.programFolder = "/tmp/profiler";
  run.fake.runtime.separator = '/';
  run.create();
  EXPECT_NE(run.findingsSection().find("Warning:\tThe drive '/tmp' has only 3 MiB free (5 %"),
            std::string::npos)
      << run.findingsSection();
  EXPECT_EQ(run.fake.drives.askedFolders, std::vector<std::string>{"/tmp/profiler/"});

  // The folder's file system is one of the fixed disks: that disk is warned of once.
  run.fake.drives.drives = {{"/", "System", 100 * test::kGiB, test::kGiB / 2}};
  run.fake.drives.spaceOfFolders = FolderSpace{"/", 100 * test::kGiB, test::kGiB / 2};
  run.fake.files.written.clear();
  run.form->CreateProblemFile();
  const std::string section = run.findingsSection();
  EXPECT_NE(section.find("The drive '/' has only 512 MiB"), std::string::npos) << section;
  EXPECT_EQ(section.find("The drive '/' has only 512 MiB"), section.rfind("The drive '/'"));
}

// The names in a finding come from the machine: they show their control characters, and with
// personal details hidden they lose the identifiers as every free text of the report does.
TEST(FindingsRun, NamesInFindingsAreGuardedAndHiddenAsTheReportHidesThem) {
  ReportRun run;
  run.fake.multimedia.mixers = {
      {destination(line("WORKSTATION\tSpeakers", 4, 2, {volume({40000, 40000}), mute(true)}), 0)}};
  run.create(true);
  const std::string section = run.findingsSection();
  EXPECT_NE(
      section.find("Problem:\tThe output '(hidden)\\x09Speakers' of 'HD Audio Mixer' is muted"),
      std::string::npos)
      << section;
  EXPECT_EQ(section.find("WORKSTATION"), std::string::npos);
  for (const std::string& listed : {run.list(), run.copied()}) {
    EXPECT_EQ(listed.find("WORKSTATION"), std::string::npos);
    EXPECT_NE(listed.find("(hidden)\\x09Speakers"), std::string::npos) << listed;
  }
}

TEST(FindingsRun, ASecondRunFindsAfresh) {
  ReportRun run;
  run.fake.download.pages.clear();
  run.create();
  EXPECT_EQ(run.count(), "Findings: 0 problems, 0 warnings, 1 note");
  test::makeHealthy(run.fake);
  run.fake.files.written.clear();
  run.form->CreateProblemFile();
  EXPECT_EQ(run.findingsSection(),
            "\r\n\r\n***** Findings ******\r\n\r\n\r\nNo problems found.\r\n");
  EXPECT_EQ(run.count(), "No problems found.");
  EXPECT_EQ(run.list(), "No problems found.");
}

}  // namespace
}  // namespace profiler
