// The report sections each captured machine under fixtures/linux/ gives, against the ones written
// beside it in expected/. PROFILER_REWRITE_EXPECTED=1 writes them anew for review instead
// (tests/fixtures/linux/README.md).
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "inventory/bios_info.h"
#include "support/healthy_platform.h"
#include "support/rooted_linux_services.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "sysinfo/system_info_values.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

namespace fs = std::filesystem;

// Must stay defined before kMachineList, which is built from it: namespace-scope objects in one
// file are initialized from top to bottom. PROFILER_FIXTURES has to be a string literal for the
// two texts to join.
const fs::path kMachines = PROFILER_FIXTURES "/linux";

// What the running kernel adds to the Operating System line, which no file of the tree holds.
constexpr std::string_view kRunningKernel = "<running kernel>";

// Keeps the report's own order, not that of `labels`. A label must match whole, its trailing tab
// included; one that no line carries simply adds nothing, so a lost line shows up only in the
// comparison with the expected file.
std::vector<std::string> withLabels(const std::vector<ReportLine>& lines,
                                    std::initializer_list<std::string_view> labels) {
  std::vector<std::string> kept;
  for (const ReportLine& line : lines) {
    if (std::find(labels.begin(), labels.end(), line.label) != labels.end()) {
      kept.push_back(line.text());
    }
  }
  return kept;
}

// System name and release with a blank between, as in "Linux 6.1.0"; empty when uname fails.
std::string runningKernel() {
  utsname kernel{};
  if (::uname(&kernel) != 0) return {};
  return std::string(kernel.sysname) + " " + kernel.release;
}

/// The tree's only home folder, where the user's own lpoptions lies.
std::optional<std::string> homeFolderOf(const fs::path& root) {
  // With the error code, a tree without a home folder gives an empty loop here instead of an
  // exception.
  std::error_code error;
  std::vector<fs::path> homes;
  for (const auto& entry : fs::directory_iterator(root / "home", error)) {
    if (entry.is_directory()) homes.push_back(entry.path());
  }
  // None leaves nothing to point HOME at, and several leave no rule for choosing one.
  if (homes.size() != 1) return std::nullopt;
  return homes.front().string();
}

/// The System Info lines whose values come from the tree's files. The others ask the running
/// machine (its environment, screen, network and desktop) and are no fact of the fixture.
std::vector<std::string> systemInfoSection(const fs::path& root) {
  // The sources below are given the objects this owns, so it has to outlive the call that writes
  // the values.
  test::RootedLinuxServices services = test::rootedLinuxServices(root.string());
  // The printer comes from the tree's lpoptions only, never from this process's settings.
  test::ScopedEnvironmentVariable lpdest("LPDEST", std::nullopt);
  test::ScopedEnvironmentVariable printer("PRINTER", std::nullopt);
  // These three are named locals because the settings must hold until the values are written; a
  // temporary would end with its own statement.
  test::ScopedEnvironmentVariable home("HOME", homeFolderOf(root));

  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  fakes::FakeEnvironment environment;
  fakes::FakeDisplay display;
  SystemInfoSources sources{environment,
                            *services.processor,
                            *services.printer,
                            *services.taskbar,
                            *services.memoryAndOs,
                            display,
                            [] { return std::optional<std::string>(); },
                            [] { return std::string(); },
                            [] { return std::string(); },
                            NumberSeparators{}};
  std::vector<ReportLine> lines;
  WriteSystemInfoValues(toolkit, sources, [&](const ReportLine& line) { lines.push_back(line); });

  std::vector<std::string> kept =
      withLabels(lines, {"Processor:\t", "Operating System:\t", "Total RAM:\t", "Free RAM:\t",
                         "Total Paging File Size:\t", "Free Paging File Size:\t", "Printer:\t"});
  // The ", " belongs to the match, so only a kernel name standing as the last item is replaced.
  // With kernel "Linux 6.1.0", a line ending in "Debian, Linux 6.1.0" comes to end in "Debian,
  // <running kernel>", and the expected file holds on any kernel. A line that ends otherwise is
  // left alone and compared as it is.
  const std::string kernel = ", " + runningKernel();
  for (std::string& line : kept) {
    if (line.starts_with("Operating System:\t") && line.ends_with(kernel)) {
      line.replace(line.size() - kernel.size(), kernel.size(), ", " + std::string(kRunningKernel));
    }
  }
  return kept;
}

// Here every line is kept, unlike in systemInfoSection. No lines at all is a valid result: the
// expected file is then empty, but it still has to exist.
std::vector<std::string> biosSection(const fs::path& root) {
  test::RootedLinuxServices services = test::rootedLinuxServices(root.string());
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  std::vector<std::string> lines;
  BiosListing(toolkit.listView("ListView1"), *services.firmware,
              [&](const ReportLine& line) { lines.push_back(line.text()); });
  return lines;
}

/// The Findings section of a whole report on the machine's memory, processor and firmware, with
/// the rest of the machine (sound, settings, drives, network, screen) as healthy as can be: what
/// the tree alone gives reason to find.
std::vector<std::string> findingsSection(const fs::path& root) {
  test::RootedLinuxServices services = test::rootedLinuxServices(root.string());
  fakes::FakePlatform fake;
  test::makeHealthy(fake);
  // The five services that read the tree take the place of the healthy fakes. They are passed as
  // raw pointers, so `services` and `fake` are declared before the form and thus destroyed after
  // it.
  Platform platform = fakes::servicesWith(fake, {.processor = services.processor.get(),
                                                 .printer = services.printer.get(),
                                                 .taskbar = services.taskbar.get(),
                                                 .memoryAndOs = services.memoryAndOs.get(),
                                                 .firmware = services.firmware.get()});
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  Form1 form(toolkit, platform, Settings{});
  // The fields are filled before the click, since the report is read as the click leaves it. The
  // texts are fixed, so they add no difference between runs.
  toolkit.textBox(control::kName).setText("Jane");
  toolkit.textBox(control::kProblem).setText("No sound");
  toolkit.button(control::kCreate).click();
  const std::string& report = form.reportText();
  const std::string_view banner = "***** Findings ******\r\n\r\n\r\n";
  // The last banner counts, so the same text earlier in the report is passed over.
  const std::size_t at = report.rfind(banner);
  // A line of its own, so that a section that is absent differs from one without findings, which
  // gives no lines.
  if (at == std::string::npos) return {"(no Findings section)"};
  // The report's own details follow the findings, framed by two empty lines.
  const std::size_t details = report.find("\r\n\r\n\r\n***** Report Details ******", at);
  // The + 2 keeps the line break that ends the last finding and drops the two empty lines after
  // it: "A\r\n\r\n\r\n***** Report Details" gives just "A". The search starts at the banner, not
  // behind it, because without findings the banner's own line breaks are the ones framing the
  // details; the end then lies before the loop's start and no line is taken.
  const std::size_t sectionEnd = details == std::string::npos ? report.size() : details + 2;
  std::vector<std::string> lines;
  for (std::size_t begin = at + banner.size(); begin < sectionEnd;) {
    const std::size_t end = report.find("\r\n", begin);
    // When no line break follows, `end` is npos and the count is huge; substr cuts it to the rest
    // of the text, and the next step ends the loop.
    lines.push_back(report.substr(begin, end - begin));
    begin = end == std::string::npos ? sectionEnd : end + 2;
  }
  return lines;
}

// One expected file and the function that gives its lines from a machine's root folder.
struct Section {
  std::string_view file;  ///< in expected/
  std::vector<std::string> (*lines)(const fs::path& root);
};

// checkMachine takes from this table both what to compare or write and which files may lie in
// expected/. A new entry therefore needs its file beside every listed machine.
constexpr Section kSections[] = {
    {"system-info.txt", systemInfoSection},
    {"bios.txt", biosSection},
    {"findings.txt", findingsSection},
};

// Every line gets its line break, the last one too, so no lines gives "" while one empty line
// gives "\n".
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Binary, so that the bytes are compared as stored. A file that cannot be opened is nullopt and an
// empty one is "", which callers tell apart.
std::optional<std::string> fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Where two texts first differ, line by line.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  size_t line = 1, start = 0;
  while (true) {
    size_t endE = expected.find('\n', start), endA = actual.find('\n', start);
    std::string_view e = std::string_view(expected).substr(start, endE - start);
    std::string_view a = std::string_view(actual).substr(start, endA - start);
    // Comparing the ends as well catches a last line that has its line break in one text only. A
    // text that is used up shows as (end).
    if (start >= expected.size() || start >= actual.size() || e != a || endE != endA) {
      return "line " + std::to_string(line) + ": expected \"" +
             (start < expected.size() ? std::string(e) : "(end)") + "\", written \"" +
             (start < actual.size() ? std::string(a) : "(end)") + "\"";
    }
    if (endE == std::string::npos) return "no difference";
    start = endE + 1;
    ++line;
  }
}

enum class Mode { Compare, Rewrite };

/// Compares (or, in Rewrite mode, writes) every section of the machine at `root`; what does not
/// hold, one text each.
std::vector<std::string> checkMachine(const fs::path& root, Mode mode) {
  const fs::path expected = root / "expected";
  std::vector<std::string> problems;
  if (mode == Mode::Rewrite) {
    std::error_code error;
    // The error is not looked at here: without the folder, opening each file below fails and is
    // reported there.
    fs::create_directories(expected, error);
  } else if (!fs::is_directory(expected)) {
    // Returns at once, so a missing folder is one problem and not one for each section.
    return {expected.string() + " is missing (PROFILER_REWRITE_EXPECTED=1 writes it)"};
  }
  std::set<std::string, std::less<>> known;
  for (const Section& section : kSections) {
    known.emplace(section.file);
    const fs::path file = expected / section.file;
    const std::string text = joined(section.lines(root));
    if (mode == Mode::Rewrite) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << text;
      // Flushing brings out a failed write while it can still be reported; a file that could not
      // be opened has left the stream failed already.
      if (!out.flush()) problems.push_back(file.string() + ": cannot be written");
      continue;
    }
    std::optional<std::string> want = fileText(file);
    if (!want) {
      problems.push_back(file.string() + " is missing (PROFILER_REWRITE_EXPECTED=1 writes it)");
    } else if (*want != text) {
      problems.push_back(file.string() + ": " + firstDifference(*want, text) +
                         " (PROFILER_REWRITE_EXPECTED=1 writes what the code gives, for review)");
    }
  }
  // A file that no section writes would go stale unnoticed.
  std::error_code error;
  // Runs in both modes: rewriting reports a stray file but does not delete it.
  for (const auto& entry : fs::directory_iterator(expected, error)) {
    if (!known.contains(entry.path().filename().string())) {
      problems.push_back(entry.path().string() + ": no section writes this file");
    }
  }
  // Otherwise a folder that cannot be read would pass for one without stray files.
  if (error) problems.push_back(expected.string() + ": " + error.message());
  return problems;
}

// Only exactly "1" counts; with "0", "true" or an empty value the files are compared and left
// untouched.
bool rewriteRequested() {
  const char* value = std::getenv("PROFILER_REWRITE_EXPECTED");
  return value != nullptr && std::string_view(value) == "1";
}

/// The captured machines, one folder name a line ('#' starts a comment): each must carry its
/// expected/ folder, so that no machine goes unchecked for want of one.
const fs::path kMachineList = kMachines / "captured-machines.txt";

std::vector<std::string> listedMachines() {
  std::vector<std::string> names;
  // An unreadable list reads as an empty one; the test AreAllListedAndTheListIsRead turns that
  // into a failure.
  std::istringstream lines(fileText(kMachineList).value_or(""));
  for (std::string line; std::getline(lines, line);) {
    // '#' counts only as the first character, and a name is taken as it stands, trailing blanks
    // included.
    if (!line.empty() && line.front() != '#') names.push_back(line);
  }
  return names;
}

/// Every listed machine folder; PROFILER_MACHINE_FIXTURE names one folder to take alone
/// (scripts/capture-fixture sets it for the machine it captured).
std::vector<fs::path> machineFolders() {
  // An empty variable counts as unset. The folder is used as given, without a look at the list, so
  // a machine not yet listed can be checked or rewritten.
  if (const char* one = std::getenv("PROFILER_MACHINE_FIXTURE"); one != nullptr && *one != '\0') {
    return {fs::path(one)};
  }
  std::vector<fs::path> folders;
  for (const std::string& name : listedMachines()) folders.push_back(kMachines / name);
  return folders;
}

// A list that cannot be read would instantiate no machine at all, and so fail nothing.
TEST(CapturedMachines, AreAllListedAndTheListIsRead) {
  const std::vector<std::string> listed = listedMachines();
  EXPECT_FALSE(listed.empty()) << kMachineList << " names no machine";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kMachines, error)) {
    const std::string name = entry.path().filename().string();
    // Catches a machine with expected sections that the list forgot; the reverse, a listed one
    // without expected/, is reported by checkMachine. Entries without that folder, such as the
    // list file itself, are passed over.
    if (fs::is_directory(entry.path() / "expected")) {
      EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end())
          << name << " has expected report sections but is not named in " << kMachineList;
    }
  }
  EXPECT_FALSE(error) << error.message();
}

class CapturedMachine : public testing::TestWithParam<fs::path> {};

TEST_P(CapturedMachine, WritesTheExpectedReportSections) {
  const Mode mode = rewriteRequested() ? Mode::Rewrite : Mode::Compare;
  // ADD_FAILURE does not end the test, so one run shows all the problems of a machine.
  for (const std::string& problem : checkMachine(GetParam(), mode)) ADD_FAILURE() << problem;
  if (mode == Mode::Rewrite) std::cout << "rewrote " << (GetParam() / "expected") << "\n";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CapturedMachine, testing::ValuesIn(machineFolders()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.filename().string();
                           for (char& c : name) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "xeon-vm" becomes "xeon_vm". They must also be unique:
                             // two folders that differ only in replaced characters would clash.
                             bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                          (c >= '0' && c <= '9');
                             if (!plain) c = '_';
                           }
                           return name;
                         });

// The check itself, on a copy of a machine: a golden test that cannot fail proves nothing.
class MachineCheck : public testing::Test {
 protected:
  // The tests spoil the expected files, so they work on a copy and leave the fixtures alone.
  // Without the recursive option the subfolders would not come along.
  void SetUp() override { fs::copy(kMachines / "xeon-vm", machine(), fs::copy_options::recursive); }
  fs::path machine() const { return folder_.path() / "xeon-vm"; }
  fs::path expectedFile(std::string_view name) const { return machine() / "expected" / name; }

 private:
  test::TempFolder folder_{"machine-check"};
};

TEST_F(MachineCheck, NamesEachWayTheExpectedFilesDisagree) {
  // The untouched copy has to pass first, or a problem found below could not be put down to the
  // change made.
  ASSERT_EQ(checkMachine(machine(), Mode::Compare), std::vector<std::string>{});

  struct Case {
    std::string name;
    void (*change)(const fs::path& expected);
    // Only a part of the message, which also holds the temporary folder's path.
    std::string problem;
  };
  const Case cases[] = {
      {"a changed value",
       [](const fs::path& expected) {
         std::string text = *fileText(expected / "system-info.txt");
         // The expected file is what changes, so the altered name appears as expected and the true
         // one as written.
         text.replace(text.find("Xeon"), 4, "Xenon");
         std::ofstream(expected / "system-info.txt", std::ios::binary) << text;
       },
       "system-info.txt: line 1: expected \"Processor:\tIntel(R) Xenon(R) Processor\", written "
       "\"Processor:\tIntel(R) Xeon(R) Processor\""},
      {"a line too many",
       [](const fs::path& expected) {
         std::ofstream(expected / "bios.txt", std::ios::binary | std::ios::app) << "Status\tOK\n";
       },
       "bios.txt: line 1: expected \"Status\tOK\", written \"(end)\""},
      {"a missing file", [](const fs::path& expected) { fs::remove(expected / "system-info.txt"); },
       "system-info.txt is missing"},
      {"a missing expected folder", [](const fs::path& expected) { fs::remove_all(expected); },
       "expected is missing"},
      {"a file no section writes",
       [](const fs::path& expected) { std::ofstream(expected / "drives.txt") << "C:\n"; },
       "drives.txt: no section writes this file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh expected files; otherwise the changes would add up and the count
    // of one below would not hold.
    fs::remove_all(machine() / "expected");
    fs::copy(kMachines / "xeon-vm" / "expected", machine() / "expected");
    c.change(machine() / "expected");
    std::vector<std::string> problems = checkMachine(machine(), Mode::Compare);
    // Also shows that one fault brings no follow-on problems, and guards the access to
    // problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

TEST_F(MachineCheck, RewritingPutsBackWhatTheCodeWrites) {
  const std::string original = *fileText(expectedFile("system-info.txt"));
  std::ofstream(expectedFile("system-info.txt"), std::ios::binary) << "stale\n";
  // One file is stale and one is gone, so both overwriting and creating are tried.
  fs::remove(expectedFile("bios.txt"));

  EXPECT_EQ(checkMachine(machine(), Mode::Rewrite), std::vector<std::string>{});
  EXPECT_EQ(fileText(expectedFile("system-info.txt")), original);
  // The file is back and empty; were it still missing, fileText would give nullopt, which is not
  // equal to an empty string.
  EXPECT_EQ(fileText(expectedFile("bios.txt")), std::string());
  EXPECT_EQ(checkMachine(machine(), Mode::Compare), std::vector<std::string>{});
}

}  // namespace
}  // namespace profiler
