#include "app/main_window.h"

#include <algorithm>

#include "app/control_names.h"
#include "app/finding_facts.h"
#include "app/form_layout.h"
#include "app/number_separators.h"
#include "app/panel_masking.h"
#include "app/version.h"
#include "audio/mixer_panel.h"
#include "audio/playback_lines.h"
#include "common/number_format.h"
#include "common/text_trim.h"
#include "common/visible_text.h"
#include "companion/companion_settings.h"
#include "inventory/bios_info.h"
#include "inventory/drive_space.h"
#include "inventory/process_list.h"
#include "platform/app_runtime/app_runtime.h"
#include "platform/computer_and_account/computer_and_account.h"
#include "platform/download/download.h"
#include "platform/environment/environment.h"
#include "platform/text_file/text_file.h"
#include "platform/viewer/viewer.h"
#include "report/report_details.h"
#include "report/report_labels.h"
#include "sysinfo/computer_profile.h"
#include "sysinfo/directx_version.h"
#include "sysinfo/network_addresses.h"
#include "sysinfo/personal_identifiers.h"
#include "sysinfo/read_once.h"
#include "sysinfo/system_info_values.h"
#include "sysinfo/wan_address_fetch.h"

namespace profiler {

Form1::Form1(Toolkit& toolkit, Platform& platform, Settings settings, Form1Options options)
    : toolkit_(toolkit),
      platform_(platform),
      settings_(std::move(settings)),
      options_(std::move(options)),
      txtName_(toolkit.textBox(control::kName)),
      txtProblem_(toolkit.textBox(control::kProblem)),
      txtTriggers_(toolkit.textBox(control::kTriggers)),
      cmdCreate_(toolkit.button(control::kCreate)),
      chkPrivate_(toolkit.checkBox(control::kPrivate)),
      LBLProblemFile_(toolkit.label(control::kProblemFile)),
      cmdEmail_(toolkit.button(control::kEmail)),
      cmdOpenFolder_(toolkit.button(control::kOpenFolder)),
      List1_(toolkit.listBox(control::kComputerProfileList)),
      ListM_(toolkit.listBox(control::kMixerList)),
      ListSP2_(toolkit.listBox(control::kReleaseIISettings)),
      ListSP1_(toolkit.listBox(control::kRelease1Settings)),
      cboDevMode_(toolkit.comboBox(control::kDeviceKinds)),
      cboDev_(toolkit.comboBox(control::kDevices)),
      ListView1_(toolkit.listView(control::kBiosView)),
      tail_({platform.sockets, platform.display, platform.memoryAndOs, platform.taskbar,
             platform.printer, platform.drives, platform.processes, platform.firmware,
             platform.sound}),
      status_(toolkit.label(control::kRunStatus)) {
  // Every step logs through the run, which masks what it must not show.
  userLog_ = std::move(options_.log);
  if (userLog_) options_.log = [this](std::string_view line) { logLine(line); };
  cmdCreate_.onClick([this] { cmdCreate_Click(); });
  // There is nothing to send before a report is written.
  cmdEmail_.setEnabled(false);
  cmdEmail_.onClick([this] { cmdEmail_Click(); });
  cmdOpenFolder_.setEnabled(false);
  cmdOpenFolder_.onClick([this] { cmdOpenFolder_Click(); });
  toolkit_.tabs().onClick([this] { SSTab1_Click(); });
  cboDevMode_.onClick([this] { cboDevMode_Click(); });
  cboDev_.onClick([this] { cboDev_Click(); });
  toolkit_.button(control::kTestSound).onClick([this] { cmdTestSound_Click(); });
  // Nothing to mend before a run has found it.
  toolkit_.button(control::kFixSound).setEnabled(false);
  toolkit_.button(control::kFixSound).onClick([this] { cmdFix_Click(); });
  objMixer = std::make_unique<clsWinMixer>(platform_.multimedia);
}

Form1::~Form1() = default;

std::string captionWithVersion(int major, int minor, int revision) {
  return std::string(kBaseCaption) + "  " + formatHashHash(major) + "." + formatHashZero(minor) +
         "." + formatHashZero(revision);
}

void Form1::Load() {
  const ProgramVersion& v = kProgramVersion;
  toolkit_.setWindowCaption(captionWithVersion(v.major, v.minor, v.revision));
  toolkit_.listBox(control::kFindingsList).addItem(std::string(kFindingsBeforeARun));
}

void Form1::SSTab1_Click() {
  // Changing tabs never fills, clears or refreshes a panel.
}

void Form1::cboDevMode_Click() {
  MixerPanel panel{cboDevMode_, cboDev_, ListM_, toolkit_, settings_.applicationTitle};
  cboDevModeClick(panel, *objMixer, curDevMode);
}

void Form1::cboDev_Click() {
  MixerPanel panel{cboDevMode_, cboDev_, ListM_, toolkit_, settings_.applicationTitle};
  cboDevClick(panel, *objMixer, curDevMode);
}

void Form1::cmdCreate_Click() {
  // The window's events are handled while a run waits: a second press then does nothing.
  if (running_) return;
  if (txtName_.text().empty()) {
    toolkit_.messageBox({"Please enter a name.", settings_.applicationTitle, MessageIcon::None});
  } else if (!txtProblem_.text().empty()) {
    CreateProblemFile();
  } else {
    toolkit_.messageBox(
        {"Please enter a problem description.", settings_.applicationTitle, MessageIcon::None});
  }
}

std::string Form1::chooseReportFolder() {
  if (options_.outputFolder) return *options_.outputFolder;
  AppRuntime& runtime = platform_.runtime;
  auto programFolder = runtime.executableFolder();
  if (programFolder && runtime.isWritableFolder(*programFolder)) return *programFolder;
  // An installed program's folder is usually not writable: the report goes to the user's
  // documents instead, and the closing text names where it went.
  if (auto documents = runtime.documentsFolder()) return *documents;
  return programFolder.valueOr(".");
}

// The run's steps in the report's order. Each is one of Form1's methods; a step that fails is
// logged and the next one runs.
struct Form1::ReportStep {
  std::string_view name;
  void (Form1::*run)();
};

const Form1::ReportStep Form1::kReportSteps[] = {
    {"report path", &Form1::ChooseReportPath},
    // A fresh mixer access object and the Mixer tab's listing of the first mixer; what the
    // findings say of the sound is read with it, early, so that it adds nothing to the run's end.
    {"mixer", &Form1::ListFirstMixer},
    {"sound facts", &Form1::ReadSoundFacts},
    {"open report", &Form1::OpenReport},
    {"header", &Form1::WriteHeader},
    {"companion settings", &Form1::WriteCompanionSettings},
    {"mixer section", &Form1::WriteMixerSection},
    {"computer profile", &Form1::WriteComputerProfile},
    // Where a run waits for the public address, and where a closed window stops it.
    {"system info", &Form1::WriteSystemInfo},
    {"drive list", &Form1::FillListview},
    {"processes banner", &Form1::WriteProcessesBanner},
    {"process list", &Form1::ProcessesListing},
    {"BIOS list view", &Form1::PrepareBiosListView},
    {"BIOS banner", &Form1::WriteBiosBanner},
    {"BIOS listing", &Form1::BiosListing},
    {"BIOS columns", &Form1::AutoSizeBiosColumns},
    // What looks wrong in all of that, last: the same memory and screen figures System Info
    // wrote, the report folder's own file system and the sound system's view.
    {"memory facts", &Form1::ReadMemoryFacts},
    {"display facts", &Form1::ReadDisplayFacts},
    {"report folder space", &Form1::ReadReportFolderSpace},
    {"sound system", &Form1::ReadSoundSystem},
    {"findings", &Form1::WriteFindings},
    {"report details", &Form1::WriteDetails},
    // The panels show what the report shows.
    {"hide personal details", &Form1::MaskPanels},
};

void Form1::CreateProblemFile() {
  cmdEmail_.setEnabled(false);  // until this report is written
  cmdOpenFolder_.setEnabled(false);
  // A name of blanks only passes the click checks but names no one.
  if (trimBlanks(txtName_.text()).empty()) {
    toolkit_.messageBox({"You must Enter a name.", settings_.applicationTitle, MessageIcon::None});
    return;
  }
  // From here to the end of the run the window shows that it is busy, and stays so while it
  // waits; a close meanwhile stops the run.
  struct EndOfRun {
    Form1& form;
    ~EndOfRun() {
      form.running_ = false;
      form.toolkit_.setBusy(false);
    }
  } endOfRun{*this};
  BeginRun();
  for (const ReportStep& step : kReportSteps) {
    try {
      runStep(options_.log, step.name, [&] { (this->*step.run)(); });
    } catch (const RunStopped&) {
      // The window was closed while the run waited: nothing more is asked or written.
      AbandonReport();
      return;
    }
  }
  // Close the report, say where it went (or why it could not be written), open it in the viewer
  // and disable the button.
  FinishReport();
}

void Form1::BeginRun() {
  reportedName_ = trimBlanks(txtName_.text());
  gathered_ = {};
  publicAddressFound_ = std::nullopt;
  findings_.clear();
  running_ = true;
  stopped_ = false;
  cmdCreate_.setEnabled(false);
  toolkit_.setBusy(true);

  // What "Hide personal details" keeps out of the report, the panels and the log, known before
  // any line; the addresses the run finds join it.
  hidden_.reset();
  heldLog_.clear();
  holdingLog_ = chkPrivate_.checked();
  if (chkPrivate_.checked()) {
    hidden_.emplace();
    runStep(options_.log, "personal details", [&] {
      hidden_ = collectPersonalIdentifiers({platform_.computerAndAccount, platform_.sockets,
                                            platform_.firmware, platform_.environment,
                                            platform_.runtime});
    });
  }

  // What the report writes after the public address is asked for from here, on a thread of its
  // own. It starts before the fetch: a thread cannot start while another loads a library, and the
  // fetch may begin by loading the HTTP library.
  tail_.gatherAside();
  // The memory and screen figures System Info writes are the ones the findings look at.
  memory_.emplace(tail_.memoryAndOs());
  display_.emplace(tail_.display());

  // The public-IP page is the one slow, outside step: it is fetched while the rest is gathered,
  // and the System Info values take its result (and its log lines) where they write the address.
  wanFetch_ = std::make_unique<WanAddressFetch>(
      [this](const DebugLog& fetchLog) { return askWanAddress(fetchLog); });
}

void Form1::ChooseReportPath() {
  std::string folder = chooseReportFolder();
  std::string fileName =
      reportFileName(platform_.runtime.localDate(), reportNamePart(reportedName_),
                     platform_.files.fileNameLimit(folder));
  // A folder the user typed gets no second separator; the program's own folder at a drive root
  // ("C:\") keeps the doubled one its path has always had.
  reportPath_ = options_.outputFolder
                    ? pathInFolder(folder, platform_.runtime.pathSeparator(), fileName)
                    : folder + platform_.runtime.pathSeparator() + fileName;
}

void Form1::ListFirstMixer() {
  objMixer.reset();  // the old one closes its mixer
  objMixer = std::make_unique<clsWinMixer>(platform_.multimedia);
  cboDevMode_.setSelectedIndex(4);
}

void Form1::OpenReport() {
  // The report's lines are kept from here; the file is made only once they are all there.
  reportFile_.open(platform_.files, reportPath_, options_.writeJson);
}

void Form1::WriteHeader() {
  PrintReportLine(fixedLine(bannerWithoutLeadingLines(banner::kProblemReport)));
  if (hidden_) PrintReportLine(fixedLine(std::string(label::kHiddenDetails)));
  // What the user typed stays as typed, also when details are hidden.
  PrintReportLine(fixedLine(std::string(label::kName) + withoutLineBreaks(txtName_.text())));
  PrintReportLine(fixedLine(std::string(label::kDescription) + txtProblem_.text()));
  PrintReportLine(fixedLine(std::string(label::kTriggers) + txtTriggers_.text()));
}

void Form1::WriteMixerSection() {
  if (ListM_.count() == 0) return;
  PrintReportLine(fixedLine(framedBanner(banner::kSoundCardMixer)));
  for (int i = 0; i < ListM_.count(); ++i) PrintReportLine(mixerReportLine(ListM_.item(i)));
}

void Form1::WriteProcessesBanner() {
  PrintReportLine(fixedLine(framedBanner(banner::kRunningProcesses)));
}

void Form1::WriteBiosBanner() { PrintReportLine(fixedLine(framedBanner(banner::kBios))); }

void Form1::AutoSizeBiosColumns() { AutoSizeListViewColumns(ListView1_); }

void Form1::ReadMemoryFacts() {
  if (Expected<MemoryStatus> status = memory_->memory()) gathered_.memory = *status;
}

void Form1::ReadDisplayFacts() {
  if (Expected<DisplayMode> mode = display_->currentMode()) gathered_.display = *mode;
}

void Form1::ReadSoundSystem() { gathered_.sound = tail_.soundSurvey(); }

void Form1::WriteDetails() { WriteReportDetails(*memory_); }

void Form1::MaskPanels() {
  if (hidden_) maskPanels(toolkit_, *hidden_);
}

void Form1::FinishReport() {
  const DebugLog& log = options_.log;
  bool written = false;
  runStep(log, "close report", [&] {
    if (reportFile_.isOpen()) {
      // Masked whole now that the run knows every identifier, the public address included.
      written = reportFile_.close(hidden_ ? &*hidden_ : nullptr);
      if (!written) failureReason_ = reportFile_.failureReason();
    }
  });
  outcome_ = written ? ReportOutcome::Written : ReportOutcome::Failed;
  if (hidden_) failureReason_ = hidden_->maskFreeText(failureReason_);

  runStep(log, "closing text", [&] {
    std::string text;
    if (written) {
      text = shownPath(reportPath_) + " has been created.\r\n\r\nEmail this file to " +
             settings_.supportEmail + ".\r\nYou can view the contents in " +
             platform_.viewer.viewerName() + " or on these panels.";
    } else {
      text = shownPath(reportPath_) + " could not be created (" + failureReason_ +
             ").\r\n\r\nThe panels of this window still show what was found.";
    }
    LBLProblemFile_.setCaption(text);
  });

  if (written) {
    if (options_.openViewer) {
      runStep(log, "viewer", [&] {
        sayWhenNotOpened(platform_.viewer.open(reportPath_),
                         "The viewer could not open the report");
      });
    }
  } else {
    // A report that is not on disk is never announced as created.
    toolkit_.messageBox({"The problem report could not be created.\r\n" + shownPath(reportPath_) +
                             "\r\n" + failureReason_,
                         settings_.applicationTitle, MessageIcon::Critical});
  }

  cmdCreate_.setEnabled(false);
  cmdEmail_.setEnabled(written);
  cmdOpenFolder_.setEnabled(written);
  // The button the user pressed is disabled now: the focus goes to what the run has to say.
  toolkit_.focus(control::kProblemFile);
  flushHeldLog();
}

bool Form1::workersEndWithin(std::chrono::milliseconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  auto left = [until] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::max(until - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration{}));
  };
  const bool fetchEnded =
      !wanFetch_ || !wanFetch_->runsAside() || wanFetch_->done().waitFor(left());
  return tail_.done().waitFor(left()) && fetchEnded;
}

void Form1::AbandonReport() {
  reportFile_.abandon();
  outcome_ = ReportOutcome::Stopped;
  if (options_.log) options_.log("the window was closed: the report is not written");
  flushHeldLog();
}

void Form1::logLine(std::string_view line) {
  if (!hidden_) {
    userLog_(line);
  } else if (holdingLog_) {
    heldLog_.emplace_back(line);
  } else {
    userLog_(hidden_->maskFreeText(line));
  }
}

void Form1::flushHeldLog() {
  holdingLog_ = false;
  std::vector<std::string> held = std::move(heldLog_);
  heldLog_.clear();
  for (const std::string& line : held) logLine(line);
}

std::string Form1::shownPath(const std::string& path) {
  if (!hidden_) return path;
  const std::size_t name = path.find_last_of("/\\") + 1;
  std::string folder = path.substr(0, name);
  for (std::string_view prefix :
       homeFolders(platform_.environment, platform_.computerAndAccount, platform_.runtime)) {
    const bool inside = folder.size() > prefix.size() &&
                        std::string_view(folder).substr(0, prefix.size()) == prefix &&
                        (folder[prefix.size()] == '/' || folder[prefix.size()] == '\\');
    if (inside) {
      folder = "~" + folder.substr(prefix.size());
      break;
    }
  }
  return hidden_->maskFreeText(folder) + path.substr(name);
}

void Form1::cmdOpenFolder_Click() {
  if (outcome_ != ReportOutcome::Written) return;
  sayWhenNotOpened(platform_.viewer.openFolderOf(reportPath_),
                   "The folder that holds the report could not be opened");
}

void Form1::sayWhenNotOpened(const ViewerStarted& started, std::string_view what) {
  if (!toolkit_.await(started->done, kStatusPatience, {}) || started->result) return;
  std::string reason = started->result.error().message;
  if (options_.log) options_.log(std::string(what) + ": " + reportPath_ + ": " + reason);
  if (hidden_) reason = hidden_->maskFreeText(reason);
  const std::string path = shownPath(reportPath_);
  if (options_.warn) options_.warn(std::string(what) + ": " + path + " (" + reason + ")");
  toolkit_.messageBox({std::string(what) + ":\r\n" + path + "\r\n\r\n" + reason + ".",
                       settings_.applicationTitle, MessageIcon::Exclamation});
}

void Form1::PrintReportLine(const ReportLine& line) { reportFile_.printLine(line); }

ReportLineSink Form1::reportLineSink() {
  return [this](const ReportLine& line) { PrintReportLine(line); };
}

void Form1::AutoSizeListViewColumns(ListView& listView) {
  for (int column = 0; column < listView.columnCount(); ++column) listView.autoSizeColumn(column);
}

void Form1::PrepareBiosListView() {
  ListView1_.clearRows();
  ListView1_.clearColumns();
  ListView1_.addColumn({"", "WMI Property", std::nullopt});
  ListView1_.addColumn({"", "Value(s)", std::nullopt});
  ListView1_.setView(3);
  ListView1_.setSorted(false);
  ListView1_.clearRows();
}

// ---- Collector steps ------------------------------------------------------------------------

void Form1::WriteCompanionSettings() {
  CompanionSettingsFound found = writeCompanionSettings(platform_.settingsStore, ListSP2_, ListSP1_,
                                                        reportLineSink(), options_.log);
  gathered_.companion = std::move(found);
}

void Form1::TAB1INFOS() {
  profiler::TAB1INFOS(List1_, provider_, computerName_,
                      {platform_.locale, platform_.environment, platform_.computerAndAccount,
                       platform_.systemFolder, platform_.uptime, platform_.files, toolkit_},
                      options_.log);
}

void Form1::NameOfTheComputer(std::string& MachineName) {
  profiler::NameOfTheComputer(platform_.computerAndAccount, MachineName);
}

std::string Form1::GetDirectXVersion() {
  return profiler::GetDirectXVersion(platform_.directX, options_.log);
}

void Form1::WriteComputerProfile() {
  PrintReportLine(fixedLine(framedBanner(banner::kComputerProfile)));
  runStep(options_.log, "computer profile list", [&] { TAB1INFOS(); });
  for (int i = 0; i < List1_.count(); ++i) PrintReportLine(profileReportLine(List1_.item(i)));
}

void Form1::WriteSystemInfo() {
  MemoryAndOsVersion& memory = *memory_;
  Display& display = *display_;
  PrintReportLine(fixedLine(bannerWithoutLeadingLines(banner::kSystemInfo)));
  ShowMessage showMessage = [this](const std::string& text) {
    // A closed window raises no box.
    if (stopped_) return;
    toolkit_.messageBox({text, settings_.applicationTitle, MessageIcon::None});
  };
  auto wanAddress = [this] {
    std::optional<std::string> address = takeWanAddress();
    if (address) gathered_.publicAddressFound = publicAddressFound_;
    return hiddenToo(std::move(address));
  };
  auto lan = [this, showMessage] {
    std::string address = lanAddress(showMessage);
    gathered_.lanAddressFound = !address.empty();
    return *hiddenToo(std::move(address));
  };
  // The processor's name is written before the public address, so it is never asked ahead: this
  // thread asks it while the tail is being gathered, which the services allow.
  SystemInfoSources sources{platform_.environment,
                            platform_.processor,
                            tail_.printer(),
                            tail_.taskbar(),
                            memory,
                            display,
                            wanAddress,
                            lan,
                            [this] { return GetDirectXVersion(); },
                            userNumberSeparators(platform_)};
  WriteSystemInfoValues(toolkit_, sources, reportLineSink(), options_.log);
}

std::optional<std::string> Form1::takeWanAddress() {
  std::unique_ptr<WanAddressFetch> fetch = std::move(wanFetch_);
  // While the page and the tail's answers are awaited, the window goes on answering; it says what
  // it waits for when that lasts.
  bool open = true;
  if (fetch && fetch->runsAside() && !fetch->finished()) {
    open = toolkit_.await(fetch->done(), kStatusPatience,
                          [this] { status_.setCaption(kWaitingForAddress); });
    status_.setCaption("");
  }
  if (open && !tail_.done().finished()) {
    open = toolkit_.await(tail_.done(), kStatusPatience,
                          [this] { status_.setCaption(kWaitingForSystem); });
    status_.setCaption("");
  }
  if (!open) {
    // The window was closed: the fetch is cancelled, it and the tail end on their own threads
    // (workersEndWithin), and the run stops without its report.
    stopped_ = true;
    platform_.download.cancel();
    wanFetch_ = std::move(fetch);
    throw RunStopped{};
  }
  if (!fetch) return askWanAddress(options_.log);
  return fetch->take(options_.log);
}

std::string Form1::lanAddress(const ShowMessage& showMessage) {
  return tail_.lanAddress(showMessage);
}

std::optional<std::string> Form1::hiddenToo(std::optional<std::string> address) {
  // The fixed text of a failed WAN fetch names no address.
  if (hidden_ && address && *address != kWanFailureText) {
    hidden_->add(*address, IdentifierShape::Address);
  }
  return address;
}

void Form1::FillListview() {
  gathered_.drives = profiler::FillListview(toolkit_.listView(control::kDrivesView), tail_.drives(),
                                            userNumberSeparators(platform_));
  gathered_.systemDrive = platform_.environment.get("SystemDrive").valueOr("");
}

void Form1::ReadReportFolderSpace() {
  gathered_.reportFolder = reportPath_.substr(0, reportPath_.find_last_of("/\\") + 1);
  const std::string folder = gathered_.reportFolder.empty() ? "." : gathered_.reportFolder;
  Expected<FolderSpace> space = tail_.drives().folderSpace(folder);
  if (space) {
    gathered_.reportFolderSpace = std::move(*space);
  } else if (options_.log) {
    options_.log("the report folder's free space is unknown: " + space.error().message);
  }
}

void Form1::ProcessesListing() {
  profiler::ProcessesListing(toolkit_.listView(control::kProcessesView),
                             toolkit_.label(control::kProcessCount), tail_.processes(),
                             reportLineSink());
}

void Form1::ReadSoundFacts() {
  gathered_.soundDeviceNames = soundDeviceNames(platform_.multimedia);
  gathered_.playback = readPlaybackLines(platform_.multimedia);
}

std::optional<std::string> Form1::askWanAddress(const DebugLog& log) {
  WanAnswer answer = AskWanAddress(platform_.download, settings_.publicIpHost, log);
  publicAddressFound_ = answer.found;
  return std::move(answer.shown);
}

void Form1::WriteReportDetails(MemoryAndOsVersion& os) {
  const ProgramVersion& v = kProgramVersion;
  ReportDetails details;
  details.release = decimal(v.major) + "." + decimal(v.minor) + "." + decimal(v.revision);
  if (Expected<OsVersion> version = os.osVersion()) {
    if (version->platform == OsPlatform::Linux) details.platform = "Linux";
    if (version->platform == OsPlatform::WindowsNT || version->platform == OsPlatform::Windows9x) {
      details.platform = "Windows";
    }
    details.platformVersion = operatingSystemText(*version);
  }
  details.written = platform_.runtime.localTime();
  details.hidden = hidden_.has_value();
  if (!details.hidden) details.machineIdentifier = platform_.computerAndAccount.machineIdentifier();
  writeReportDetails(details, reportLineSink());
}

void Form1::BiosListing() { profiler::BiosListing(ListView1_, tail_.firmware(), reportLineSink()); }

}  // namespace profiler
