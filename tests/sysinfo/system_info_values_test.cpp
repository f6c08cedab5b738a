/*
 * Checks the system information that the form shows on its tab and writes into its report. Most
 * tests run the whole path: a fixture arranges a fake platform, a form is loaded and its report
 * created, and the section is cut out of the written file. One test calls the row writer directly
 * with hand-made sources, to reach failures of single values. The last two check the row table
 * itself, against the layout, the labels and the report, and how a row's value is classified.
 * Labels and message boxes are read from the toolkit, which outlives the form.
 */
#include "sysinfo/system_info_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "sysinfo/network_addresses.h"
#include "sysinfo/system_info_rows.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// The fake file system is read under this exact path. It contains the name typed in Machine::run,
// so the two must change together.
constexpr const char* kReportPath = "C:\\Program Files\\Profiler\\090305_Jane_Trouble.txt";

// Returns the text between two banners, or an empty string when the first one is missing. When
// only the second is missing, the rest of the report is returned, because substr cuts an oversized
// count down to the end of the string.
std::string sectionAfter(const std::string& report, const std::string& banner,
                         const std::string& next) {
  size_t start = report.find(banner);
  if (start == std::string::npos) return {};
  // The search for the second banner starts behind the first, so an earlier occurrence can't end
  // the section.
  start += banner.size();
  return report.substr(start, report.find(next, start) - start);
}

// The facts Windows keeps in the registry, none set, each failing with `reason`.
void unsetRegistryFacts(fakes::FakePlatform& fake, const std::string& reason) {
  // The fakes are replaced whole, so values that Machine's constructor set are gone as well.
  fake.processor = {};
  fake.printer = {};
  fake.taskbar = {};
  fake.directX = {};
  for (std::string* missing : {&fake.processor.missingReason, &fake.printer.missingReason,
                               &fake.taskbar.missingReason, &fake.directX.missingReason}) {
    *missing = reason;
  }
}

// A computer with most values present, plus the toolkit its form runs on. Tests change the fakes
// between construction and run(), since the form reads them while it runs.
struct Machine {
  Machine() {
    fake.processor.value = "Intel(R) Xeon(R) Processor";
    fake.printer.value = "HP LaserJet,winspool,LPT1:";
    fake.taskbar.value = 7;
    fake.environment.variables["Number_Of_Processors"] = "4";
    fake.environment.variables["SystemDrive"] = "C:";
    fake.download.pages["http://www.veldmark.example/resources/tools/getpublicip.shtml"] =
        "<script>var ip = '203.0.113.7';</script>";
    fake.sockets.address = std::vector<std::uint8_t>{192, 168, 1, 20};
    // The figures are bytes, chosen to show each format: 8 GiB gives 8388608 KB, 1536 gives 1.5
    // KB, 12 GiB gives 12,582,912 Kbyte, and 0 leaves the number blank in front of its unit.
    fake.memoryAndOs.memoryStatus = MemoryStatus{8ULL << 30, 1536, 12ULL << 30, 0};
    toolkit.build(form1Layout());
  }
  // Goes through the form as a user would: load, fill in the two text boxes, press Create. The
  // form is gone when this returns, so callers check the toolkit and the fakes.
  std::string run(Form1Options options = {}) {
    Form1 form(toolkit, fake.services(), Settings{}, std::move(options));
    form.Load();
    toolkit.textBox("txtName").setText("Jane");
    toolkit.textBox("txtProblem").setText("Crashes");
    form.cmdCreate_Click();
    return sectionAfter(fake.files.written[kReportPath], "***** System Info ******\r\n\r\n\r\n",
                        "\r\n\r\n\r\n***** Running Processes");
  }
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
};

TEST(SystemInfoValues, WritesTheFourteenLinesInOrderAndShowsThem) {
  Machine m;
  std::string section = m.run();
  // The Printer line has no line break here because the closing banner handed to sectionAfter
  // begins with line breaks. The DirectX line is empty because the fixture stores no version.
  EXPECT_EQ(section,
            "Processor:\tIntel(R) Xeon(R) Processor\r\n"
            "Number of Processors:\t4\r\n"
            "System Drive:\tC:\r\n"
            "WAN IP Address:\t203.0.113.7\r\n"
            "LAN IP Address:\t192.168.1.20\r\n"
            "Screen Resolution:\t1024 x  768     True Color   60 Hz\r\n"
            "Operating System:\tWindows NT 6.1\r\n"
            "Total RAM:\t8388608 KB\r\n"
            "Free RAM:\t1.5 KB\r\n"
            "Total Paging File Size:\t12,582,912 Kbyte\r\n"
            "Free Paging File Size:\t Kbyte\r\n"
            "Number of Running Programs:\t7\r\n"
            "DirectX Version:\t\r\n"
            "Printer:\tHP LaserJet,winspool,LPT1:");
  EXPECT_EQ(m.toolkit.label("ramlbl").caption(), "8388608 KB");
  EXPECT_EQ(m.fake.memoryAndOs.memoryReads, 1) << "the memory rows read the status once";
  EXPECT_EQ(m.toolkit.label("printerlbl").caption(), "HP LaserJet,winspool,LPT1:");
  EXPECT_EQ(m.toolkit.label("runningprogramslbl").caption(), "7");
  EXPECT_EQ(m.toolkit.label("wanIPADDRESSlbl").caption(), "203.0.113.7");
  EXPECT_TRUE(m.toolkit.messages().empty());
  EXPECT_TRUE(m.fake.download.files.empty());
}

TEST(SystemInfoValues, UnavailableValuesGiveTheirFailureTextsOrEmptyLines) {
  Machine m;
  unsetRegistryFacts(m.fake, "no such value");
  m.fake.environment.variables.clear();
  m.fake.download.pages.clear();
  m.fake.display.mode.reset();
  // With no status at all the four memory lines lose their units too, unlike a figure of 0, which
  // still prints " Kbyte".
  m.fake.memoryAndOs.memoryStatus.reset();
  // A Windows 9x version with no matching name gives an empty line, not a number.
  m.fake.memoryAndOs.version = OsVersion{OsPlatform::Windows9x, 4, 3, ""};
  std::string section = m.run();
  EXPECT_EQ(section,
            "Processor:\t\r\n"
            "Number of Processors:\t\r\n"
            "System Drive:\t\r\n"
            "WAN IP Address:\tZarvo can't get you wan ip address\r\n"
            "LAN IP Address:\t192.168.1.20\r\n"
            "Screen Resolution:\tError evaluating the current screen resolution!\r\n"
            "Operating System:\t\r\n"
            "Total RAM:\t\r\n"
            "Free RAM:\t\r\n"
            "Total Paging File Size:\t\r\n"
            "Free Paging File Size:\t\r\n"
            "Number of Running Programs:\t\r\n"
            "DirectX Version:\t\r\n"
            "Printer:\t");
}

TEST(SystemInfoValues, TheVerboseLogSaysWhyARegistryOrEnvironmentValueIsEmpty) {
  Machine quiet;
  Machine verbose;
  // Both machines get the same faults, so any difference between their reports can come only from
  // the log option.
  for (Machine* m : {&quiet, &verbose}) {
    unsetRegistryFacts(m->fake, "Access is denied.");
    // Only this variable is removed. Number_Of_Processors stays set, and the last loop relies on
    // that to show that a present value logs nothing.
    m->fake.environment.variables.erase("SystemDrive");
  }
  std::vector<std::string> log;
  Form1Options options;
  // The callback writes into the local vector by reference, so the vector has to outlive the run
  // below.
  options.log = [&](std::string_view line) { log.emplace_back(line); };
  std::string section = verbose.run(options);
  // The log is all the verbose run adds: the report stays as it is without it.
  EXPECT_EQ(section, quiet.run());
  EXPECT_NE(section.find("Processor:\t\r\nNumber of Processors:\t4\r\nSystem Drive:\t\r\n"),
            std::string::npos);
  const std::string expected[] = {
      "processor: Access is denied.",
      "SystemDrive: SystemDrive not set",
      "running programs: Access is denied.",
      "DirectX version: Access is denied.",
      "printer: Access is denied.",
      "windir: windir not set",  // asked by the Computer Profile list
  };
  for (const std::string& line : expected) {
    SCOPED_TRACE(line);
    // Looks for each line anywhere in the log, so neither the order nor additional lines matter.
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end());
  }
  // A value that is there gives no line.
  for (const std::string& line : log)
    EXPECT_EQ(line.find("Number_Of_Processors"), std::string::npos) << line;
}

TEST(SystemInfoValues, AWanFailureWithoutTextKeepsTheLabelAndFailingValuesDoNotStopTheRest) {
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  fakes::FakePlatform fake;
  Label& os = toolkit.label("WinOSlbl");
  // Sets a caption that the row must leave alone: platform Other yields no text, so the report
  // repeats "earlier".
  os.setCaption("earlier");
  fake.memoryAndOs.version = OsVersion{OsPlatform::Other, 0, 0, ""};
  fake.display.mode.reset();
  // The three callables supply the WAN address, the LAN address and the DirectX version. The first
  // has no answer, the second throws and the third succeeds, which shows that a failure in one row
  // leaves later rows working.
  SystemInfoSources sources{fake.environment,
                            fake.processor,
                            fake.printer,
                            fake.taskbar,
                            fake.memoryAndOs,
                            fake.display,
                            [] { return std::optional<std::string>(); },
                            []() -> std::string { throw std::runtime_error("resolver gone"); },
                            [] { return std::string("9.0c"); },
                            NumberSeparators{}};
  std::vector<std::string> lines;
  std::vector<std::string> skipped;
  // The first callback receives the finished report lines, the second the reasons for values that
  // could not be read.
  WriteSystemInfoValues(
      toolkit, sources, [&](const ReportLine& line) { lines.push_back(line.text()); },
      [&](std::string_view text) { skipped.emplace_back(text); });
  // An assertion that ends the test, because the checks below index up to lines[12].
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[3], "WAN IP Address:\tInfo can't get your Wan Ip Address.");
  // The exception costs only the value; the label is still written, so the line count holds.
  EXPECT_EQ(lines[4], "LAN IP Address:\t");
  EXPECT_EQ(lines[5], "Screen Resolution:\tError evaluating the current screen resolution!");
  EXPECT_EQ(lines[6], "Operating System:\tearlier");
  EXPECT_EQ(lines[12], "DirectX Version:\t9.0c");
  EXPECT_FALSE(skipped.empty());
}

TEST(SystemInfoValues, SocketMessagesCarryTheApplicationTitle) {
  Machine m;
  // Only the cleanup fails. That must raise exactly one message box, titled from the settings and
  // not by the socket code.
  m.fake.sockets.cleanupSucceeds = false;
  m.run();
  ASSERT_EQ(m.toolkit.messages().size(), 1u);
  EXPECT_EQ(m.toolkit.messages()[0].text, "Socket error occurred in Cleanup.");
  EXPECT_EQ(m.toolkit.messages()[0].title, Settings{}.applicationTitle);
}

// The table is the one place a value is added: its row must land on the tab as a caption and a
// value label side by side, on a line of its own, and in the report as exactly one line.
TEST(SystemInfoRows, EachRowIsOneCaptionAndValueOnItsOwnTabLineAndOneReportLine) {
  const FormLayout& layout = form1Layout();
  // Returns a pointer so that a missing control can be reported as null and stop the test before
  // it is dereferenced.
  auto find = [&](std::string_view name) -> const ControlLayout* {
    for (const ControlLayout& c : layout.controls)
      if (c.name == name) return &c;
    return nullptr;
  };
  std::vector<int> tops;
  for (const SystemInfoRow& row : systemInfoRows()) {
    SCOPED_TRACE(std::string(row.control));
    const ControlLayout* value = find(row.control);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->tab, kTabSystemInfo);
    EXPECT_EQ(value->text, row.initial);
    // Its caption stands on the same line, to its left.
    const auto caption = std::find_if(layout.controls.begin(), layout.controls.end(), [&](auto& c) {
      return c.tab == kTabSystemInfo && c.text == row.caption;
    });
    // Must stop the test on a miss, since the next lines read through the iterator.
    ASSERT_NE(caption, layout.controls.end());
    EXPECT_EQ(caption->top, value->top);
    EXPECT_LT(caption->left, value->left);
    tops.push_back(value->top);
  }
  // adjacent_find sees only neighbouring equal values, so the positions have to be sorted first
  // for a shared line to show up.
  std::sort(tops.begin(), tops.end());
  EXPECT_EQ(std::adjacent_find(tops.begin(), tops.end()), tops.end()) << "two rows share a line";

  Machine m;
  // run() cuts off the last line break; putting it back lets the last row be compared like the
  // others.
  const std::string section = m.run() + "\r\n";
  // Offset of the next expected line. Each row must start exactly where the previous one ended,
  // which checks order and completeness together. It advances even after a mismatch, so read the
  // first failure first.
  std::size_t at = 0;
  for (const SystemInfoRow& row : systemInfoRows()) {
    const std::string line =
        std::string(row.reportLabel) + "\t" + m.toolkit.label(row.control).caption() + "\r\n";
    EXPECT_EQ(section.compare(at, line.size(), line), 0) << "wanted " << line;
    at += line.size();
  }
  // Reaching the end exactly means the section holds nothing beyond the table's rows.
  EXPECT_EQ(at, section.size()) << "lines no row wrote";
}

TEST(SystemInfoRows, TheProgramsOwnTextsForAWanAddressItCouldNotGetAreFixed) {
  const auto rows = systemInfoRows();
  // The control must exist in the table, because the result of the search is dereferenced
  // directly.
  auto row = [&rows](std::string_view control) -> const SystemInfoRow& {
    return *std::find_if(rows.begin(), rows.end(),
                         [&](const SystemInfoRow& r) { return r.control == control; });
  };
  struct Case {
    std::string_view control;
    std::string value;
    LineKind expected;
  };
  // The kind depends on row and value together: the failure text is Fixed in the WAN row, but the
  // same text in the LAN row stays an Identifier. A real address in the WAN row is an Identifier
  // too.
  const Case cases[] = {
      {"wanIPADDRESSlbl", std::string(kWanFailureText), LineKind::Fixed},
      {"wanIPADDRESSlbl", std::string(kWanLabelInitialText), LineKind::Fixed},
      {"wanIPADDRESSlbl", "203.0.113.7", LineKind::Identifier},
      {"networkipaddresslBl", std::string(kWanFailureText), LineKind::Identifier},
      {"systemdrivelbl", "C:", LineKind::FreeText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(shownKind(row(c.control), c.value), c.expected);
  }
}

}  // namespace
}  // namespace profiler
