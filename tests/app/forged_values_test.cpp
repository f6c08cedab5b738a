// Values from the machine or the network cannot make report lines of their own: each shows its
// control characters, on its panel and in the report alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "audio/win_mixer_fixture.h"
#include "fakes/fake_platform.h"
#include "platform/locale_info/locale_info.h"
#include "sysinfo/network_addresses.h"
#include "sysinfo/system_info_values.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// Passed on raw, this text would give reportLines a line that is exactly the BIOS banner and one
// that begins "Manufacturer = ", the two things the table test looks for.
constexpr const char* kForgedSection = "\r\n\r\n***** BIOS ******\r\n\r\nManufacturer = Fake Corp";
// The doubled backslashes make literal text: a CR shows as the four characters \x0D and an LF as
// \x0A, so the whole forged section stays within one line.
constexpr const char* kShownSection =
    "\\x0D\\x0A\\x0D\\x0A***** BIOS ******\\x0D\\x0A\\x0D\\x0AManufacturer = Fake Corp";

// Splits at CR LF pairs alone. A lone CR or LF stays inside its line, where the control character
// check can find it. "a\r\n\r\nb" gives "a", "" and "b"; a closing CR LF adds no empty line, and
// an empty report gives no lines at all.
std::vector<std::string> reportLines(const std::string& report) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(report.substr(start, end - start));
  }
  // Text after the last CR LF still counts as a line, so a report cut short is not judged without
  // its end.
  if (start < report.size()) lines.push_back(report.substr(start));
  return lines;
}

// One fake machine with the form's controls built on it. A test changes fake first and then calls
// createReport, which makes the form; the toolkit outlives that form, so the panels can still be
// read afterwards.
struct ReportRun {
  ReportRun() { toolkit.build(form1Layout()); }
  /// Creates the report with the typed name and returns its text.
  std::string createReport(const std::string& name = "Jane") {
    // The form is made here and not in the constructor, so that Load meets the values the test has
    // put into fake by then.
    Form1 form(toolkit, fake.services(), Settings{}, Form1Options{std::string("/out"), false, {}});
    form.Load();
    toolkit.textBox("txtName").setText(name);
    toolkit.textBox("txtProblem").setText("Crash");
    toolkit.button("cmdCreate").click();
    // Anything but exactly one written file gives an empty string. reportLines turns that into no
    // lines, which the callers' ASSERTs on the line count catch.
    return fake.files.written.size() == 1 ? fake.files.written.begin()->second : std::string();
  }
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
};

TEST(ForgedValues, ShowInTheReportWithoutMakingLines) {
  using mixer_fixture::destination;
  using mixer_fixture::line;
  // One forged value: forge plants it in the fake, and shownLine is compared with entire report
  // lines, label included, not searched for as a part of one.
  struct Case {
    const char* name;
    std::function<void(fakes::FakePlatform&)> forge;
    std::string shownLine;  ///< a whole line of the report
  };
  const Case cases[] = {
      {"process name",
       [](auto& p) {
         // A process has no label in the report: its name is the whole line.
         p.processes.processes = {{std::string("evil") + kForgedSection, 666}};
       },
       std::string("evil") + kShownSection},
      {"public-IP page address",
       [](auto& p) {
         p.download.pages[publicIpPageUrl(Settings{}.publicIpHost)] =
             "<script>var ip = '1.2.3.4\r\n\r\n***** BIOS ******';</script>";
       },
       "WAN IP Address:\t1.2.3.4\\x0D\\x0A\\x0D\\x0A***** BIOS ******"},
      {"BIOS value with NUL, ESC and BEL",
       [](auto& p) {
         BiosFacts bios;
         // The length is given because a plain C string would end at the NUL, leaving "Fake". The
         // 15 are 4 letters, NUL, ESC, "[2J", BEL and the 5 characters of " Corp".
         bios.manufacturer = std::string("Fake\0\x1B[2J\a Corp", 15);
         p.firmware.listed = {bios};
       },
       "Manufacturer\tFake\\x00\\x1B[2J\\x07 Corp"},
      {"BIOS array value",
       [](auto& p) {
         BiosFacts bios;
         // The expected line holds the second string alone, so the strings of the array do not
         // share a line, and the break inside "v\r\n2" adds none.
         bios.versionStrings = {"ok", "v\r\n2"};
         p.firmware.listed = {bios};
       },
       "BIOSVersion strings\tv\\x0D\\x0A2"},
      {"stored setting value",
       [](auto& p) {
         p.settingsStore.applications["Quellar II"]["Settings"] = {
             {"Skin", std::string("blue") + kForgedSection}};
       },
       std::string("Skin\tblue") + kShownSection},
      {"stored setting name",
       [](auto& p) {
         // Here the break sits in the name, in front of the TAB, so labels that come from the
         // machine need escaping as much as values do.
         p.settingsStore.applications["Quellar II"]["Settings"] = {{"Sk\nin", "blue"}};
       },
       "Sk\\x0Ain\tblue"},
      {"mixer line name",
       [](auto& p) {
         p.multimedia.devices[device_kind::kMixer] = {"Card"};
         // The forged name goes into the middle of a line: the report's own "Destination: " stands
         // before it and the type, 4, behind it.
         p.multimedia.mixers.push_back({destination(line("Master\r\n***** BIOS ******", 4, 2), 0)});
       },
       "Destination: Master\\x0D\\x0A***** BIOS ****** (Typ: 4)"},
      {"environment value",
       [](auto& p) { p.environment.variables["username"] = "jane\n***** BIOS ******"; },
       "Current Username          = jane\\x0A***** BIOS ******"},
      {"locale text", [](auto& p) { p.locale.items[lctype::kCurrency] = "\x1B]0;owned\a$"; },
       "Currency                  = \\x1B]0;owned\\x07$"},
      {"locale thousands separator inside a number",
       [](auto& p) {
         // The separator reaches the report through number formatting. 2,000,000,000 bytes are
         // 1,953,125 Kbyte, which has two separators, so the escaped CR LF appears twice in the
         // number.
         p.locale.items[lctype::kThousand] = "\r\n";
         p.memoryAndOs.memoryStatus = MemoryStatus{0, 0, 2'000'000'000, 0};
       },
       "Total Paging File Size:\t1\\x0D\\x0A953\\x0D\\x0A125 Kbyte"},
      {"processor name", [](auto& p) { p.processor.value = "CPU\r\nX"; },
       "Processor:\tCPU\\x0D\\x0AX"},
      {"default printer", [](auto& p) { p.printer.value = "lp\x1B,ok"; }, "Printer:\tlp\\x1B,ok"},
      {"operating system name",
       [](auto& p) {
         p.memoryAndOs.version = OsVersion{OsPlatform::Linux, 6, 1, "Debian\n***** BIOS ******"};
       },
       "Operating System:\tDebian\\x0A***** BIOS ******"},
      {"computer name", [](auto& p) { p.computerAndAccount.name = std::string("PC\r\nX"); },
       "Computer Name             = PC\\x0D\\x0AX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each case keeps one forged value from showing up in the next case's report.
    ReportRun run;
    c.forge(run.fake);
    std::vector<std::string> lines = reportLines(run.createReport());
    ASSERT_FALSE(lines.empty());
    // Exactly one match: none would mean the value was lost or shown otherwise, two that it was
    // repeated.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.shownLine), 1);
    // The one banner is that of the report's real BIOS section. A forged value that broke its line
    // would make a second.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "***** BIOS ******"), 1);
    for (const std::string& l : lines) {
      // rfind with position 0 looks at the start of the line alone. The real BIOS line has a TAB
      // after "Manufacturer", so this prefix betrays forged text.
      EXPECT_NE(l.rfind("Manufacturer = ", 0), 0u) << l;
      // The only control character a line holds is the TAB the report puts after a label.
      bool bare = std::any_of(l.begin(), l.end(), [](char ch) {
        // Without the cast, a letter's byte above 0x7F could be negative where char is signed and
        // would count as a control character.
        auto byte = static_cast<unsigned char>(ch);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
      });
      EXPECT_FALSE(bare) << l;
    }
  }
}

TEST(ForgedValues, PanelsShowWhatTheReportShows) {
  ReportRun run;
  run.fake.processes.processes = {{"a\rb", 7}};
  run.fake.drives.drives = {{"/mnt/x\ny", "la\tbel", 1ull << 30, 1ull << 29}};
  run.fake.multimedia.devices[device_kind::kMixer] = {"Card\r\nX"};
  run.fake.multimedia.mixers.push_back(
      {mixer_fixture::destination(mixer_fixture::line("Master", 4, 2), 0)});
  run.fake.settingsStore.applications["Quellar II"]["Settings"] = {{"Skin", "a\nb"}};
  // The panels are read after this call, since the form that fills them is made inside it.
  const std::string report = run.createReport();
  ListView& processes = run.toolkit.listView("LvW");
  ASSERT_EQ(processes.rowCount(), 1);
  EXPECT_EQ(processes.rowText(0), "a\\x0Db");
  // The break before the name and the total of 1 right after it show that the name took up one
  // line.
  EXPECT_NE(report.find("\r\na\\x0Db\r\nTotal Processes: 1\r\n"), std::string::npos);
  ListView& drives = run.toolkit.listView("lvwHD");
  ASSERT_GE(drives.rowCount(), 1);
  // A TAB inside a value is escaped too, as \x09; the raw TAB is left to part a label from its
  // value.
  EXPECT_EQ(drives.rowText(0), "la\\x09bel (/mnt/x\\x0Ay)");
  ComboBox& devices = run.toolkit.comboBox("cboDev");
  ASSERT_EQ(devices.count(), 1);
  EXPECT_EQ(devices.item(0), "Card\\x0D\\x0AX");
  ListBox& settings = run.toolkit.listBox("ListSP2");
  ASSERT_EQ(settings.count(), 1);
  EXPECT_EQ(settings.item(0), "Skin\ta\\x0Ab");
  EXPECT_NE(report.find("\r\nSkin\ta\\x0Ab\r\n"), std::string::npos);
}

TEST(ForgedValues, AStoredSoundCardNameStillFindsItsSection) {
  // The name shows escaped, but the section is looked up by the name as stored.
  ReportRun run;
  const std::string card = "Card\r\nOne";
  run.fake.settingsStore.applications["Quellar II"]["Settings"] = {{"SoundCardName", card}};
  // The section's key is the name with its raw CR LF. A lookup by the shown text,
  // "Card\x0D\x0AOne", would miss it, and the Rate line would be absent from the report.
  run.fake.settingsStore.applications["Quellar II"][card] = {{"Rate", "44100"}};
  const std::string report = run.createReport();
  EXPECT_NE(report.find("SoundCardName\tCard\\x0D\\x0AOne\r\n"), std::string::npos);
  EXPECT_NE(report.find("Sound Card Settings"), std::string::npos);
  EXPECT_NE(report.find("\r\nRate\t44100\r\n"), std::string::npos);
}

// A typed name is treated unlike a machine's value: each CR and each LF turns into one blank
// instead of an escape. So CR LF gives two blanks, and " Jane\r " ends in two, one from the CR and
// one typed.
TEST(ReportName, LineBreaksOfTheTypedNameBecomeBlanks) {
  struct Case {
    const char* name;
    std::string typed;
    std::string line;
  };
  const Case cases[] = {
      {"LF", "Jane\nDoe", "Name:\tJane Doe"},
      {"CR LF, each a blank", "Jane\r\nDoe", "Name:\tJane  Doe"},
      {"edges kept as typed", " Jane\r ", "Name:\t Jane  "},
      {"forged banner stays on the name line", "Jane\r\n***** BIOS ******",
       "Name:\tJane  ***** BIOS ******"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportRun run;
    std::vector<std::string> lines = reportLines(run.createReport(c.typed));
    ASSERT_GE(lines.size(), 6u);
    // The banner and two empty lines come first, which puts the name at index 3. Finding the
    // description at index 4 proves that the name added no line.
    EXPECT_EQ(lines[3], c.line);
    EXPECT_EQ(lines[4], "Description:\tCrash");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "***** BIOS ******"), 1);
  }
}

}  // namespace
}  // namespace profiler
