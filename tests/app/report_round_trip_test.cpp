// Each section goes the whole way: its collector writes it from a fake machine, the report holds
// it as text, and reading that text back gives the values the machine had. A label that a writer
// and the reader spell differently fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "../audio/win_mixer_fixture.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "app/version.h"
#include "fakes/fake_platform.h"
#include "report/report_details.h"
#include "report/report_json.h"
#include "sysinfo/system_info_rows.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

using namespace mixer_fixture;  // NOLINT: the fake mixer's builders

constexpr const char* kReportPath = "C:\\Program Files\\Profiler\\090305_Jane_Trouble.txt";

struct RoundTrip {
  explicit RoundTrip(bool hide = false) {
    fake.settingsStore.applications["Quellar II"]["Settings"] = {{"SoundCardName", "SB Live"},
                                                                 {"Latency", "12"}};
    fake.settingsStore.applications["Quellar II"]["SB Live"] = {{"Input", "Line In"}};
    fake.multimedia.devices[device_kind::kMixer] = {"Mixer"};
    fake.multimedia.mixers.push_back({destination(line("Speakers", 4, 2, {mute(true)}), 1)});
    fake.multimedia.mixerOfDevice[{device_kind::kMixer, 0}] = 0;
    fake.processes.processes = {{"explorer.exe", 4}, {"my tool (1).exe", 8}};
    BiosFacts bios = fakes::biosFacts("Acme", "SN-1");
    bios.status = BiosStatus::Ok;
    bios.releaseDate = BiosDate{2024, 1, 31};
    bios.characteristics = {7, 9};
    bios.languages = {"en|US"};
    fake.firmware.listed = {bios};
    toolkit.build(form1Layout());
    Form1 form(toolkit, fake.services(), Settings{});
    form.Load();
    toolkit.textBox("txtName").setText("Jane");
    toolkit.textBox("txtProblem").setText("It stops.\r\nThen it goes.");
    toolkit.textBox("txtTriggers").setText("Saving");
    toolkit.checkBox("chkPrivate").setChecked(hide);
    form.cmdCreate_Click();
    const ReportJson read = reportTextToJson(fake.files.written[kReportPath]);
    EXPECT_EQ(read.error, "");
    EXPECT_TRUE(read.skipped.empty()) << read.skipped.front();
    json = nlohmann::json::parse(read.json.value_or("null"));
  }
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  nlohmann::json json;
};

struct Expected {
  const char* section;
  const char* pointer;  ///< a JSON pointer into the section
  const char* json;     ///< the value read back
};

TEST(ReportRoundTrip, EachSectionReadsBackWhatTheMachineHad) {
  RoundTrip r;
  const Expected table[] = {
      {"Veldmark Problem Report", "/Name", R"("Jane")"},
      {"Veldmark Problem Report", "/Description", R"("It stops.\nThen it goes.")"},
      {"Veldmark Problem Report", "/Triggers", R"("Saving")"},
      {"Quellar II Settings", "", R"({"SoundCardName": "SB Live", "Latency": "12"})"},
      {"Quellar II Sound Card Settings", "", R"({"Input": "Line In"})"},
      {"Quellar 1.x Settings", "", "null"},
      {"Sound Card Mixer Settings", "/Destinations/0/Destination", R"("Speakers")"},
      {"Sound Card Mixer Settings", "/Destinations/0/Typ", "4"},
      {"Sound Card Mixer Settings", "/Destinations/0/Muted", "true"},
      {"Sound Card Mixer Settings", "/Destinations/0/Sources/0/Source", R"("Source 0")"},
      {"Computer Profile", "/Computer Name", R"("WORKSTATION")"},
      {"Computer Profile", "/Win\\System Dir", R"("C:\\WINDOWS\\system32")"},
      {"System Info", "/LAN IP Address", R"("10.0.0.5")"},
      {"System Info", "/Operating System", R"("Windows NT 6.1")"},
      {"Running Processes", "", R"({"Processes": ["explorer.exe", "my tool (1).exe"],
                                   "Total Processes": 2})"},
      {"BIOS", "/Manufacturer", R"("Acme")"},
      {"BIOS", "/Serial Number", R"("SN-1")"},
      {"BIOS", "/Status", R"("OK")"},
      {"BIOS", "/Release Date", R"("2024-01-31T00:00:00+00:00")"},
      {"BIOS", "/Characteristic", R"(["PCI supported", "Plug and Play supported"])"},
      {"BIOS", "/Available Language", R"(["en|US"])"},
      {"Findings", "/0/Rule", R"("quellar.sound-card-missing")"},
      {"Findings", "/0/Level", R"("Problem")"},
      {"Findings", "/1/Rule", R"("sound.output-muted")"},
      {"Findings", "/2/Rule", R"("network.no-public-address")"},
      {"Findings", "/2/Level", R"("Note")"},
      {"", "/Program", R"("Computer Profiler for Troubleshooting")"},
      {"", "/Platform", R"("Windows")"},
      {"", "/Platform Version", R"("Windows NT 6.1")"},
      {"", "/Written", R"("2009-03-05T14:05:09+01:00")"},
      {"", "/Report Format", "2"},
      {"", "/Machine Key", R"("1144fe7bd6901453a9857f605ef51052fb7eca9bc86382df61776ebf2abecf1c")"},
  };
  for (const Expected& row : table) {
    SCOPED_TRACE(std::string(row.section) + row.pointer);
    // The details are members of the document itself.
    ASSERT_TRUE(*row.section == '\0' || r.json.contains(row.section));
    const nlohmann::json& section = *row.section == '\0' ? r.json : r.json[row.section];
    const nlohmann::json::json_pointer at(row.pointer);
    ASSERT_TRUE(section.contains(at));
    EXPECT_EQ(section[at], nlohmann::json::parse(row.json));
  }
}

// The release is the program's own, and with details hidden the machine key is left out and the
// first section says so.
TEST(ReportRoundTrip, DetailsNameTheReleaseAndHideTheMachineKey) {
  RoundTrip shown;
  const std::string release = shown.json["Release"];
  EXPECT_EQ(release, std::to_string(kProgramVersion.major) + "." +
                         std::to_string(kProgramVersion.minor) + "." +
                         std::to_string(kProgramVersion.revision));
  RoundTrip hidden(true);
  EXPECT_EQ(hidden.json["Machine Key"], nullptr);
  EXPECT_EQ(hidden.json["Report Format"], 2);
  EXPECT_FALSE(hidden.json.contains("Report Details"));
  const nlohmann::json& kinds = hidden.json["Veldmark Problem Report"]["Hidden"];
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "machine key"), kinds.end());
}

// Every System Info row's report label is a member of the section as read back, so a label the
// writer changes and the reader does not know shows here.
TEST(ReportRoundTrip, EverySystemInfoRowIsReadBackUnderItsLabel) {
  RoundTrip r;
  const nlohmann::json& section = r.json["System Info"];
  std::size_t sizes = 0;
  for (const SystemInfoRow& row : systemInfoRows()) {
    std::string label(row.reportLabel);
    label.pop_back();  // the caption's colon is no part of the member's name
    SCOPED_TRACE(label);
    ASSERT_TRUE(section.contains(label));
    const std::string caption = r.toolkit.label(row.control).caption();
    // A count is a number, a row the machine gave nothing for is null.
    if (caption.empty()) {
      EXPECT_EQ(section[label], nullptr);
    } else if (section[label].is_number()) {
      EXPECT_EQ(std::to_string(section[label].get<long long>()), caption);
    } else {
      EXPECT_EQ(section[label], caption);
    }
    if (section.contains(label + " Bytes")) ++sizes;
  }
  // Beside each memory figure, its size in bytes.
  EXPECT_EQ(sizes, 4u);
  EXPECT_EQ(section.size(), systemInfoRows().size() + sizes);
}

}  // namespace
}  // namespace profiler
