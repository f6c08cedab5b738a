#pragma once
// Form1: the one window, its state and the run that creates the problem report.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/finding_facts.h"
#include "app/settings.h"
#include "app/tail_ahead.h"
#include "audio/win_mixer.h"
#include "common/run_step.h"
#include "common/show_message.h"
#include "findings/finding_rules.h"
#include "findings/run_facts.h"
#include "findings/sound_fixes.h"
#include "platform/mail_client/mail_client.h"
#include "platform/platform.h"
#include "platform/viewer/viewer.h"
#include "report/identifier_mask.h"
#include "report/problem_report.h"
#include "report/report_line.h"
#include "sysinfo/read_once.h"
#include "toolkit/toolkit.h"

namespace profiler {

class GetInfomation;
class WanAddressFetch;

struct Form1Options {
  /// Where the report goes; unset: the program's folder, or the documents folder when the
  /// program's folder is not writable.
  std::optional<std::string> outputFolder;
  /// Open the finished report in the platform's viewer.
  bool openViewer = true;
  /// Receives a line for every skipped step (the --verbose log).
  DebugLog log;
  /// How long "E-mail to Support" waits for the mail program's answer; none by then counts as
  /// not taken. The window waits on its own thread, so a few seconds at most; a headless run has
  /// no window to keep responsive and can wait for a slow mail program's answer.
  std::chrono::milliseconds mailAnswerBound = std::chrono::seconds(3);
  /// Mend what can be mended of the sound findings before the Findings section is written.
  bool fixSound = false;
  /// Write the report's JSON twin beside it, as one pair with it.
  bool writeJson = false;
  /// Standard error: receives what the window tells its user failed after the report was written.
  DebugLog warn = {};
};

/// The window caption: the base caption, two blanks and the version as "##", "#0", "#0".
std::string captionWithVersion(int major, int minor, int revision);

/// Stopped: the window was closed during the run, and nothing was written.
enum class ReportOutcome { NotRun, Written, Failed, Stopped };

/// The status text while a run waits for the public-IP page longer than kStatusPatience.
inline constexpr const char* kWaitingForAddress = "Waiting for the public address\xE2\x80\xA6";
inline constexpr std::chrono::milliseconds kStatusPatience{300};
/// How long a face gives a stopped run's work to end once its window has closed; the process
/// ends then without it, so that closing the window ends the program within half a second.
inline constexpr std::chrono::milliseconds kWorkAfterClose{250};
/// The status text while the values after the public address are still being asked for.
inline constexpr const char* kWaitingForSystem = "Waiting for the computer's answers\xE2\x80\xA6";
/// The findings' list until a run has filled it.
inline constexpr const char* kFindingsBeforeARun =
    "What looks wrong is listed here after a report is created.";

class Form1 {
 public:
  Form1(Toolkit& toolkit, Platform& platform, Settings settings, Form1Options options = {});
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  /// Sets the caption with the program's version; no collector runs.
  void Load();
  void cmdCreate_Click();
  void cmdEmail_Click();
  /// Opens the folder that holds the written report; says so when it cannot.
  void cmdOpenFolder_Click();
  /// Opens a new message to the support address in the user's mail program with the written
  /// report attached; when no mail program says it took it, says so, naming the report's path,
  /// and opens the folder holding the report. True when a mail program said it took it.
  bool EmailReport();
  /// The subject and the short text of that message.
  MailMessage supportMessage() const;
  void CreateProblemFile();
  void PrintReportLine(const ReportLine& line);
  void AutoSizeListViewColumns(ListView& listView);
  /// Appends the 63 Computer Profile lines to List1.
  void TAB1INFOS();
  /// Fills MachineName with the platform's buffer: the name and a NUL, or 16 blanks.
  void NameOfTheComputer(std::string& MachineName);
  /// The installed DirectX release's name ("9.0c"); "" when it cannot be told.
  std::string GetDirectXVersion();

  /// After the window has closed: waits at most `bound` for the work a stopped run left on other
  /// threads (the cancelled fetch, the tail). False when some still goes on: its thread uses this
  /// Form1 and the platform, so the process must then end without destroying either.
  bool workersEndWithin(std::chrono::milliseconds bound);

  ReportOutcome outcome() const { return outcome_; }
  /// Whether a run is going on (the window's events are handled while it waits).
  bool running() const { return running_; }
  const std::string& reportPath() const { return reportPath_; }
  const std::string& failureReason() const { return failureReason_; }
  /// Whether the JSON twin the options asked for was written beside the report, and why not.
  bool jsonWritten() const { return reportFile_.jsonWritten(); }
  const std::string& jsonFailureReason() const { return reportFile_.jsonFailureReason(); }
  /// The last report's text as it was printed (UTF-8, CR LF after every line).
  const std::string& reportText() const { return reportFile_.text(); }
  /// What the last run found that looks wrong, as its report lists it.
  const std::vector<Finding>& findings() const { return findings_; }

  /// Plays the test sound; what became of it goes into the next report's Findings.
  const TestSoundFacts& PlayTestSound();
  /// The user's answer to whether the test sound was heard.
  void SetTestSoundHeard(bool heard);
  /// The sound fixes the last run made, as the devices were read again after them.
  const std::vector<SoundFixDone>& soundFixes() const { return soundFixes_; }

 private:
  struct ReportStep;
  /// The run's steps, in the report's order.
  static const ReportStep kReportSteps[];

  void SSTab1_Click();
  /// Plays the test sound and asks whether it was heard (main_window_sound.cpp).
  void cmdTestSound_Click();
  /// Lists the planned sound fixes, asks once, makes them and says what changed.
  void cmdFix_Click();
  void cboDevMode_Click();
  void cboDev_Click();
  std::string chooseReportFolder();
  /// What a run starts with: its state, the identifiers to hide, and the work asked aside (the
  /// tail, the sound system, the public address).
  void BeginRun();
  // The steps of kReportSteps.
  void ChooseReportPath();
  void ListFirstMixer();
  void OpenReport();
  void WriteHeader();
  void WriteCompanionSettings();
  void WriteMixerSection();
  void WriteComputerProfile();
  /// The System Info values, with the run's memory and screen figures, read once.
  void WriteSystemInfo();
  void WriteProcessesBanner();
  void WriteBiosBanner();
  void AutoSizeBiosColumns();
  void ReadMemoryFacts();
  void ReadDisplayFacts();
  void ReadSoundSystem();
  void WriteDetails();
  void MaskPanels();
  /// The sound devices' names and the first mixer's playback lines, for the findings.
  void ReadSoundFacts();
  void ReadReportFolderSpace();
  std::optional<std::string> askWanAddress(const DebugLog& log);
  /// The findings over what the run gathered: the report's last section and the tab's list.
  void WriteFindings();
  /// The report's own details, its last section; `os` is the run's.
  void WriteReportDetails(MemoryAndOsVersion& os);
  /// The public address from the fetch the run started (or from one started now).
  std::optional<std::string> takeWanAddress();
  std::string lanAddress(const ShowMessage& showMessage);
  /// The address, kept among the details to hide when the run hides them.
  std::optional<std::string> hiddenToo(std::optional<std::string> address);
  /// A path as this run may show it: with details hidden, the home folder as "~" and the rest of
  /// the folder masked; the file's own name stays (it holds the typed name).
  std::string shownPath(const std::string& path);
  /// The --verbose log: while a run that hides details is going on, its lines wait, so that they
  /// are masked with every identifier the run finds; after it, they are masked as they come.
  void logLine(std::string_view line);
  void flushHeldLog();
  void FillListview();
  void ProcessesListing();
  void PrepareBiosListView();
  void BiosListing();
  void FinishReport();
  /// Waits, the window answering meanwhile, for what became of a viewer or file manager started
  /// for the report; when it failed, says so with the report's path in the window and in warn.
  void sayWhenNotOpened(const ViewerStarted& started, std::string_view what);
  /// A run the closed window stopped: its report is dropped (no file, no temporary file left).
  void AbandonReport();
  /// PrintReportLine for the collectors that write their own lines.
  ReportLineSink reportLineSink();

  Toolkit& toolkit_;
  Platform& platform_;
  Settings settings_;
  Form1Options options_;

  TextBox& txtName_;
  TextBox& txtProblem_;
  TextBox& txtTriggers_;
  Button& cmdCreate_;
  CheckBox& chkPrivate_;
  Label& LBLProblemFile_;
  Button& cmdEmail_;
  Button& cmdOpenFolder_;
  ListBox& List1_;
  ListBox& ListM_;
  ListBox& ListSP2_;
  ListBox& ListSP1_;
  ComboBox& cboDevMode_;
  ComboBox& cboDev_;
  ListView& ListView1_;

  std::unique_ptr<WanAddressFetch> wanFetch_;  // from the run's start to the WAN step
  TailAhead tail_;                             // gathered from the run's start
  Label& status_;                              // what a run waits for
  bool running_ = false;                       // from the press to the end of a run
  bool stopped_ = false;                       // the window was closed during the run
  std::unique_ptr<GetInfomation> provider_;    // the last TAB1INFOS run's, kept until the next
  std::string computerName_;
  /// Set while a run hides personal details: what its lines and panels must not show.
  std::optional<IdentifierMask> hidden_;
  DebugLog userLog_;         // where the log's lines go
  bool holdingLog_ = false;  // a run that hides details is going on
  std::vector<std::string> heldLog_;

  /// The mixer access object; made at construction so the Mixer tab works before a report.
  std::unique_ptr<clsWinMixer> objMixer;
  /// The device kind last chosen in cboDevMode.
  std::int32_t curDevMode = 0;

  ReportFile reportFile_;
  std::string reportPath_;
  ReportOutcome outcome_ = ReportOutcome::NotRun;
  std::string failureReason_;
  std::string reportedName_;      // the trimmed name of the last report, for the e-mail's subject
  GatheredForFindings gathered_;  // what the run's collectors returned, for the findings
  std::optional<MemoryReadOnce> memory_;     // the run's memory figures, asked once
  std::optional<DisplayReadOnce> display_;   // the run's screen mode, asked once
  std::optional<TestSoundFacts> testSound_;  // played before the run, with the user's answer
  std::vector<SoundFixDone> soundFixes_;
  std::vector<SoundFix> pendingFixes_;  // what the Fix button would change
  // Whether the page held an address; written by the fetch, read once it has been taken.
  std::optional<bool> publicAddressFound_;
  std::vector<Finding> findings_;
};

}  // namespace profiler
