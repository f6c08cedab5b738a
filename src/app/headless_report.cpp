#include "app/headless_report.h"

#include <chrono>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/console_messages.h"
#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/headless_arguments.h"
#include "app/main_window.h"
#include "app/report_reading.h"
#include "app/settings.h"
#include "app/test_sound_run.h"
#include "app/version.h"
#include "common/ascii_case.h"
#include "common/number_format.h"
#include "common/text_trim.h"
#include "common/visible_text.h"
#include "findings/findings_section.h"
#include "findings/sound_fixes.h"
#include "platform/download/download.h"
#include "platform/multimedia/multimedia.h"
#include "platform/text_file/text_file.h"
#include "report/report_json.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

bool ask(ConsoleStreams& console, const char* prompt, std::optional<std::string>& answer) {
  if (answer) return true;
  if (!console.inIsTerminal) return false;
  console.err << prompt << std::flush;
  std::string line;
  if (!std::getline(console.in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  answer = line;
  return true;
}

// Plays the test sound, says where, and takes the answer given, or asks for it on a terminal.
void askAboutTestSound(Form1& form, std::optional<bool> heard, ConsoleStreams& console) {
  const TestSoundFacts& played = form.PlayTestSound();
  if (!played.played) {
    console.err << "The test sound could not be played on '" << played.device
                << "': " << played.reason << ".\n";
    return;
  }
  console.err << "A test sound was played on '" << played.device << "'.\n";
  if (!heard && console.inIsTerminal) {
    std::optional<std::string> answer;
    if (ask(console, (testSoundQuestion(played) + " [y/n] ").c_str(), answer)) {
      const std::string word = trimBlanks(*answer);
      if (word == "y" || word == "yes" || word == "Y") heard = true;
      if (word == "n" || word == "no" || word == "N") heard = false;
    }
  }
  if (heard) form.SetTestSoundHeard(*heard);
}

// A multi-line text box joins its lines with CR LF; a command line usually brings bare LFs.
std::string asTextBoxLines(const std::string& text) {
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) joined.push_back('\r');
    joined.push_back(text[i]);
  }
  return joined;
}

// Message boxes break their lines with CR LF; a terminal or a log wants LF alone, and a bare CR
// would send the cursor back over the line just written.
std::string asConsoleLines(std::string_view text) {
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      lines.push_back(text[i]);
    } else if (i + 1 == text.size() || text[i + 1] != '\n') {
      lines.push_back('\n');
    }
  }
  return lines;
}

// One line of standard error about the files --read reads. A file's name is any bytes: it shows
// its control characters, so that a name can neither forge a line nor colour the terminal.
// --read: the text report as JSON on standard output.
int convertReport(const std::string& path, Platform& platform, ConsoleStreams& console) {
  auto content = platform.files.readWhole(path, kLargestReport);
  if (!content) {
    tell(console, "cannot read " + path + ": " + std::string(readFailure(path, content.error())));
    return kExitNotWritten;
  }
  // Printed as it is made: the JSON of a large report is several times the text's size.
  const ReportReading converted = writeReportJson(*content, [&console](std::string_view piece) {
    console.out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
  if (!converted.error.empty()) {
    tell(console, path + " is no problem report: " + converted.error);
    return kExitNotWritten;
  }
  const bool written = outputWritten(console, "the JSON");
  console.err << notesOf(path, converted);
  return written ? kExitWritten : kExitNotWritten;
}

// --read of many reports: report_reading.cpp.
int convertReports(const HeadlessArguments& parsed, Platform& platform, ConsoleStreams& console) {
  std::vector<std::string> paths = {*parsed.readPath};
  paths.insert(paths.end(), parsed.morePaths.begin(), parsed.morePaths.end());
  return readReportsAsJsonLines(paths, platform, console);
}

}  // namespace

std::string usageText() {
  return "Usage:\n"
         "  computer-profiler                      open the window\n"
         "  computer-profiler --report --name NAME --problem TEXT [--triggers TEXT]\n"
         "                    [--output-dir FOLDER] [--format text|json] [--verbose]\n"
         "                                         create the problem report without a window\n"
         "                    [--email]            then open a new message to support with the\n"
         "                                         report attached in your e-mail program\n"
         "                    [--private]          hide the account and computer names, the\n"
         "                                         addresses and the BIOS serial number\n"
         "                    [--test-sound [--heard yes|no]]\n"
         "                                         first play a test sound on the device Quellar\n"
         "                                         uses; whether you heard it goes into the "
         "report\n"
         "                    [--fix]              unmute a muted output or input, raise one at 0\n"
         "                                         or under 10 % to half, even out a silent "
         "channel\n"
         "  computer-profiler --read REPORT.txt [--format json]\n"
         "                                         print a text report as JSON\n"
         "  computer-profiler --read REPORT.txt|FOLDER... [--format jsonl]\n"
         "                                         print reports as JSON Lines, one a line\n"
         "  computer-profiler --help | --version\n"
         "\n"
         "The report is written to the program's folder, or to your documents folder when the\n"
         "program's folder is not writable; --output-dir chooses another folder. Its path is\n"
         "printed on standard output. On a terminal, a missing name or problem is asked for,\n"
         "and then the triggers too.\n"
         "--format json also writes the report as JSON beside it (YYMMDD_NAME_Trouble.json) and\n"
         "prints that path on the next line.\n"
         "--email hands the written report to your e-mail program (xdg-email on Linux, Simple\n"
         "MAPI on Windows), which shows the message for you to send; nothing is sent by this\n"
         "program. Whether it was taken is said on standard error; if not, attach the file\n"
         "yourself.\n"
         "--read FOLDER reads the folder's *_Trouble.txt reports in the order of their names; "
         "many\n"
         "reports or a folder are printed as JSON Lines, each line with the report's \"File\"\n"
         "name. A report that cannot be read whole is named on standard error and left out.\n"
         "Exit status: 0 report written, 1 report not written (or not readable), 2 wrong usage,\n"
         "3 report written but no e-mail program took it (--email).\n";
}

std::string versionText() {
  const ProgramVersion& v = kProgramVersion;
  return "computer-profiler " + decimal(v.major) + "." + decimal(v.minor) + "." +
         decimal(v.revision) + "\n";
}

namespace {

// --read: one file keeps the one document; many files or a folder become JSON Lines.
int readReports(const HeadlessArguments& parsed, Platform& platform, ConsoleStreams& console) {
  const bool many = !parsed.morePaths.empty() || parsed.format == "jsonl" ||
                    platform.files.isFolder(*parsed.readPath);
  if (!many) return convertReport(*parsed.readPath, platform, console);
  if (parsed.format == "json") {
    console.err << "computer-profiler: --format json prints one report; "
                << visibleText(*parsed.readPath)
                << " is a folder: --format jsonl prints its reports, one a line\n\n"
                << usageText();
    return kExitUsage;
  }
  return convertReports(parsed, platform, console);
}

// On a terminal, what the command line left out. A user asked for the name or the problem is
// asked for what the window asks too: the triggers, which may stay empty (as may a line the input
// ends without). False when the name or the problem is still missing.
bool askForWhatIsMissing(HeadlessArguments& parsed, ConsoleStreams& console) {
  const bool asking = !parsed.name || !parsed.problem;
  if (!ask(console, "Name: ", parsed.name) ||
      !ask(console, "Describe the problem: ", parsed.problem)) {
    return false;
  }
  if (asking && !parsed.triggersGiven) {
    std::optional<std::string> triggers;
    if (ask(console, "What actions seem to trigger the problem? ", triggers)) {
      parsed.triggers = *triggers;
    }
  }
  return true;
}

Form1Options reportOptions(const HeadlessArguments& parsed, ConsoleStreams& console) {
  Form1Options options;
  options.outputFolder = parsed.outputFolder;
  options.openViewer = false;  // scripts and terminals read the path from standard output
  options.writeJson = parsed.format == "json";
  // No window to keep responsive: the mail program's own answer is worth waiting for, also from
  // one that starts slowly, and a minute covers that. A program that keeps xdg-email waiting until
  // it closes gets no answer in time, and the file is attached by hand as for a failure.
  options.mailAnswerBound = std::chrono::minutes(1);
  options.fixSound = parsed.fixSound;
  if (parsed.verbose) {
    options.log = [&console](std::string_view line) { console.err << "debug: " << line << "\n"; };
  }
  return options;
}

// A written report: its paths on standard output, then the e-mail when asked for.
int announceWrittenReport(Form1& form, const HeadlessArguments& parsed, ConsoleStreams& console) {
  console.out << form.reportPath() << "\n";
  if (parsed.format == "json") {
    const std::string jsonPath = jsonPathFor(form.reportPath());
    if (!form.jsonWritten()) {
      console.err << "The JSON report could not be created.\n"
                  << jsonPath << "\n"
                  << form.jsonFailureReason() << "\n";
      return kExitNotWritten;
    }
    console.out << jsonPath << "\n";
  }
  if (!parsed.email) return kExitWritten;
  console.out << std::flush;
  // Standard output keeps to the paths; the failure's message (with the path) is the form's.
  if (!form.EmailReport()) {
    console.err << "The report was written, but no e-mail program confirmed that it took it.\n";
    return kExitNotMailed;
  }
  console.err << "The report was handed to your e-mail program: send the message from there.\n";
  return kExitWritten;
}

}  // namespace

int runHeadlessReport(const std::vector<std::string>& args, Platform& platform,
                      ConsoleStreams console) {
  HeadlessArguments parsed;
  std::string error;
  if (!parseArguments(args, parsed, error)) {
    console.err << "computer-profiler: " << error << "\n\n" << usageText();
    return kExitUsage;
  }
  if (parsed.readPath) return readReports(parsed, platform, console);
  // The public-IP page comes last in a report's waiting; what fetching it needs loads meanwhile.
  // The sound library loads first: loading it later, while the HTTP library loads on a thread of
  // its own, would wait for that whole load.
  platform.multimedia.prepare();
  platform.download.prepare();
  if (!askForWhatIsMissing(parsed, console)) {
    console.err << "computer-profiler: --report needs --name and --problem\n\n" << usageText();
    return kExitUsage;
  }

  MemoryToolkit toolkit([&console](const MessageBoxRequest& message) {
    console.err << asConsoleLines(message.text) << "\n";
  });
  toolkit.build(form1Layout());
  Form1 form(toolkit, platform, Settings::fromEnvironment(platform.environment),
             reportOptions(parsed, console));
  form.Load();
  if (parsed.testSound) askAboutTestSound(form, parsed.heard, console);
  toolkit.textBox(control::kName).setText(*parsed.name);
  toolkit.textBox(control::kProblem).setText(asTextBoxLines(*parsed.problem));
  toolkit.textBox(control::kTriggers).setText(asTextBoxLines(parsed.triggers));
  toolkit.checkBox(control::kPrivate).setChecked(parsed.hidePersonalDetails);
  toolkit.button(control::kCreate).click();
  // Standard output keeps to the paths: what the run found is counted here, and listed in the
  // report's last section.
  if (form.outcome() != ReportOutcome::NotRun) {
    for (const SoundFixDone& fix : form.soundFixes()) console.err << fixMessage(fix) << "\n";
    console.err << findingsSummary(countFindings(form.findings())) << "\n";
  }
  switch (form.outcome()) {
    case ReportOutcome::Written:
      return announceWrittenReport(form, parsed, console);
    case ReportOutcome::Failed:
    case ReportOutcome::Stopped:  // no window here to close: never so
      return kExitNotWritten;
    case ReportOutcome::NotRun:
      break;
  }
  return kExitUsage;  // the input checks refused the name or the description
}

}  // namespace profiler
