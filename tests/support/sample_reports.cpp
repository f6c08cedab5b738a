// sample-reports N FOLDER: writes N varied problem reports into FOLDER, and
// FOLDER/sample-counts.json saying how many of each kind it wrote. Each report is what the headless
// run writes on the in-memory toolkit over fake platform services; the machines vary by a fixed
// seed, so two runs with the same N write the same files. Every tenth report is stored as the
// Windows program stores it (Windows-1252), every tenth from the fifth on with LF line breaks, the
// rest as written. Each machine has its regional settings (US, German or French separators), a
// BIOS, its own machine identifier and time zone; some reports hide personal details. Those are
// drawn from a second seed, so that the first one's draws, and the counts the documented queries
// give, stay as they were.

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../audio/win_mixer_fixture.h"
#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "fakes/fake_platform.h"
#include "platform/firmware/firmware.h"
#include "platform/locale_info/locale_info.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

using namespace mixer_fixture;  // NOLINT: the fake mixer's builders

// splitmix64: the same numbers on every compiler and library, unlike the standard distributions.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  bool chance(unsigned percent) { return below(100) < percent; }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

 private:
  std::uint64_t state_;
};

constexpr std::uint64_t kSeed = 20091005;
constexpr std::uint64_t kFieldSeed = 20270103;

// People, typed names with letters of the Windows Western code page among them.
constexpr const char* kNames[] = {
    "Jane Q Doe", "Zo\u00eb M\u00fcller",   "Ren\u00e9e Dupont", "Ola Nordmann",
    "Li Wei",     "Jos\u00e9 \u00c1lvarez", "Sam Park",          "Mar\u00eda Pe\u00f1a"};
// What users write; those that mention a crash do it in several spellings.
struct Problem {
  const char* text;
  bool crash;
};
constexpr Problem kProblems[] = {
    {"No sound at all since yesterday.", false},
    {"Quellar II crashes when I press Record.", true},
    {"The input level meter stays flat.", false},
    {"Crash on start, then the window closes.", true},
    {"Playback stutters every few seconds.\nWorse with the browser open.", false},
    {"It CRASHED twice while saving a project.", true},
    {"Latency is far too high for live playing.", false},
    {"The program freezes, no crash message, just stops.", true},
    {"Recording is silent on the right channel.", false},
};
constexpr const char* kTriggers[] = {"", "Pressing Record", "Saving", "Starting the program"};
// Quellar II's sound card setting, or none: the program was never set up.
constexpr const char* kSoundCards[] = {"SB Live",         "Quellar Pro 24", "Realtek HD Audio",
                                       "USB Audio CODEC", "Echo Layla 3G",  nullptr};
struct OsChoice {
  OsVersion version;
  const char* text;  ///< as System Info says it
};
const OsChoice kSystems[] = {
    {{OsPlatform::WindowsNT, 5, 1, ""}, "Windows NT 5.1"},
    {{OsPlatform::WindowsNT, 6, 1, ""}, "Windows NT 6.1"},
    {{OsPlatform::WindowsNT, 10, 0, ""}, "Windows NT 10.0"},
    {{OsPlatform::Windows9x, 4, 10, ""}, "Windows 98"},
    {{OsPlatform::Linux, 6, 1, "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64"},
     "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64"},
};
constexpr const char* kPrograms[] = {
    "explorer.exe", "Quellar2.exe", "firefox.exe",  "OUTLOOK.EXE", "winamp.exe", "skype.exe",
    "AcroRd32.exe", "spoolsv.exe",  "ccSvcHst.exe", "dropbox.exe", "steam.exe",  "chrome.exe",
    "teams.exe",    "vlc.exe",      "jackd",        "pulseaudio",  "Zoom.exe",   "notepad.exe"};
constexpr const char* kOtherCards[] = {"High Definition Audio Device", "C-Media USB Headphone Set"};
constexpr const char* kMasterNames[] = {"Speakers", "Master Volume", "Volume Control"};

struct Counts {
  int reports = 0;
  std::map<std::string, int> forms;
  std::map<std::string, int> soundCards;  ///< Quellar II's SoundCardName -> reports
  int mutedMaster = 0;                    ///< reports whose first mixer destination is muted
  int withoutMixer = 0;
  std::map<std::string, int> systems;         ///< System Info's Operating System -> reports
  std::map<std::string, int> crashSystems;    ///< the same, of the reports that mention a crash
  int crashReports = 0;                       ///< reports whose description says "crash", any case
  std::map<std::string, int> crashPrograms;   ///< program -> crash reports it runs in
  std::map<std::string, int> findings;        ///< rule -> findings the runs made
  std::map<std::string, int> findingReports;  ///< rule -> reports with a finding of it
  std::map<std::string, int> regions;         ///< regional settings' country -> reports
  int withBios = 0;                           ///< reports with a BIOS section of values
  int hiddenDetails = 0;                      ///< reports whose personal details are hidden
};

// The machine of one report; returns its operating system as System Info says it.
std::string varyMachine(fakes::FakePlatform& fake, Draw& draw, Counts& counts,
                        std::set<std::string>& programs) {
  const char* card = draw.pick(kSoundCards);
  if (card != nullptr) {
    fake.settingsStore.applications["Quellar II"]["Settings"] = {
        {"SoundCardName", card}, {"Latency", std::to_string(4 << draw.below(4))}};
    fake.settingsStore.applications["Quellar II"][card] = {
        {"Input", draw.chance(50) ? "Line In" : "Microphone"}};
    ++counts.soundCards[card];
  }
  if (draw.chance(85)) {
    const bool muted = draw.chance(30);
    const std::int32_t level = draw.chance(10) ? 0 : 40000;  // a master turned all the way down
    fake.multimedia.devices[device_kind::kMixer] = {"Mixer"};
    // The card Quellar II is set up for is there, mostly; some machines have another one.
    fake.multimedia.devices[device_kind::kWaveOut] = {
        card != nullptr && draw.chance(70) ? card : draw.pick(kOtherCards)};
    Fake::Destination master =
        destination(line(draw.pick(kMasterNames), 4, 2, {volume({level, level}), mute(muted)}),
                    static_cast<int>(1 + draw.below(3)));
    master.sources[0].line.name = "Wave";
    master.sources[0].controls = {volume({50000, 50000}), mute(draw.chance(15))};
    fake.multimedia.mixers.push_back({master});
    fake.multimedia.mixerOfDevice[{device_kind::kMixer, 0}] = 0;
    counts.mutedMaster += muted ? 1 : 0;
  } else {
    ++counts.withoutMixer;
  }
  const OsChoice& system = draw.pick(kSystems);
  fake.memoryAndOs.version = system.version;
  ++counts.systems[system.text];
  fake.processes.processes = {{"System", 4}};
  for (std::uint32_t pid = 100; const char* program : kPrograms) {
    if (!draw.chance(35)) continue;
    fake.processes.processes.push_back({program, pid += 4});
    programs.insert(program);
  }
  // A busy Windows machine runs several service hosts.
  for (std::size_t n = draw.below(4); n > 0; --n) {
    fake.processes.processes.push_back({"svchost.exe", static_cast<std::uint32_t>(900 + n)});
    programs.insert("svchost.exe");
  }
  programs.insert("System");
  fake.taskbar.value = fake.processes.processes.size();
  return system.text;
}

// Regional settings as GetLocaleInfoA gives them, with the separators the memory figures use.
struct Region {
  const char* decimal;
  const char* thousand;
  const char* currency;
  const char* dateSeparator;
  const char* shortDate;
  const char* longDate;
  const char* language;
  const char* country;
  const char* negativePosition;
};
constexpr Region kRegions[] = {
    {".", ",", "$", "/", "M/d/yyyy", "dddd, MMMM d, yyyy", "English", "United States", "1"},
    {",", ".", "\u20ac", ".", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "German", "Germany", "1"},
    {",", "\u00a0", "\u20ac", "/", "dd/MM/yyyy", "dddd d MMMM yyyy", "French", "France", "1"},
};
constexpr const char* kBiosMakers[] = {"Dell Inc.", "LENOVO", "American Megatrends Inc.",
                                       "Phoenix Technologies LTD", "HP"};

// What the field sends beyond the first seed's machine: regional settings, a BIOS, a machine
// identifier and time zone. True when the report hides personal details.
bool varyField(fakes::FakePlatform& fake, Draw& draw, Counts& counts) {
  const Region& region = draw.pick(kRegions);
  fake.locale.items = {
      {lctype::kDecimal, region.decimal},
      {lctype::kThousand, region.thousand},
      {lctype::kGrouping, "3;0"},
      {lctype::kDigits, "2"},
      {lctype::kLeadingZero, "1"},
      {lctype::kCurrency, region.currency},
      {lctype::kDateSeparator, region.dateSeparator},
      {lctype::kTimeSeparator, ":"},
      {lctype::kShortDate, region.shortDate},
      {lctype::kLongDate, region.longDate},
      {lctype::kPositiveSign, ""},
      {lctype::kNegativeSign, "-"},
      {lctype::kPositiveSignPosition, "3"},
      {lctype::kNegativeSignPosition, region.negativePosition},
      {lctype::kEnglishLanguage, region.language},
      {lctype::kEnglishCountry, region.country},
      {lctype::kTimeFormat, "HH:mm:ss"},
  };
  ++counts.regions[region.country];
  if (draw.chance(90)) {
    BiosFacts bios =
        fakes::biosFacts(draw.pick(kBiosMakers), std::to_string(draw.next() % 9000000));
    bios.primary = true;
    bios.status = BiosStatus::Ok;
    bios.releaseDate =
        BiosDate{static_cast<int>(2005 + draw.below(20)), static_cast<int>(1 + draw.below(12)),
                 static_cast<int>(1 + draw.below(28))};
    bios.smbiosMajorVersion = 2 + static_cast<std::int64_t>(draw.below(2));
    bios.smbiosMinorVersion = static_cast<std::int64_t>(draw.below(8));
    bios.smbiosPresent = true;
    bios.softwareElementState = SoftwareElementState::Running;
    bios.version = "BIOS " + std::to_string(1 + draw.below(9)) + ".0";
    bios.characteristics = {7, 9, 11};
    bios.languages = {"en|US|iso8859-1"};
    fake.firmware.listed = {bios};
    ++counts.withBios;
  }
  char id[33];
  for (int half = 0; half < 2; ++half) {
    const std::uint64_t bits = draw.next();
    for (int i = 0; i < 16; ++i) id[16 * half + i] = "0123456789abcdef"[(bits >> (4 * i)) & 15];
  }
  fake.computerAndAccount.machineId = std::string(id, 32);
  fake.runtime.utcOffsetMinutes = static_cast<int>(draw.below(27)) * 60 - 12 * 60;
  fake.uptime.milliseconds = draw.next() % (30ULL * 24 * 3600 * 1000);
  // Memory as large machines have it (figures past 4 GiB, grouped by the region's separator), and
  // the processor.
  const std::uint64_t memory = (1ULL + draw.below(64)) << 30;
  fake.memoryAndOs.memoryStatus =
      MemoryStatus{memory, memory / (2 + draw.below(8)), memory + (memory >> 1), memory / 2 + 4096};
  const int processors = 1 << draw.below(5);
  fake.environment.variables["Number_Of_Processors"] = std::to_string(processors);
  fake.environment.variables["SystemDrive"] = "C:";
  fake.processor.value = processors > 4 ? "AMD Ryzen 7 5800X" : "Intel(R) Core(TM) i5-4590";
  const bool hidden = draw.chance(15);
  counts.hiddenDetails += hidden ? 1 : 0;
  return hidden;
}

// UTF-8 as the Windows program writes it in the Western code page; every character of the
// samples has a form there.
std::string windows1252(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c == 0xC2 || c == 0xC3) {  // U+0080..U+00FF
      out.push_back(static_cast<char>(((c & 0x03) << 6) | (utf8[++i] & 0x3F)));
    } else if (utf8.substr(i, 3) == "\u20ac") {  // the euro sign, 0x80 in the code page
      out.push_back('\x80');
      i += 2;
    } else {
      throw std::runtime_error("no Windows-1252 form for a sample's character");
    }
  }
  return out;
}

std::string withLfOnly(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

std::string fileNumber(int number) {
  std::string digits = std::to_string(number);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

int run(int count, const std::string& folder) {
  Draw draw(kSeed);
  Draw field(kFieldSeed);
  Counts counts;
  for (int i = 0; i < count; ++i) {
    fakes::FakePlatform fake;
    fake.runtime.today = {2026, static_cast<int>(1 + draw.below(12)),
                          static_cast<int>(1 + draw.below(28))};
    std::set<std::string> programs;
    const std::string system = varyMachine(fake, draw, counts, programs);
    const bool hidden = varyField(fake, field, counts);
    const Problem& problem = draw.pick(kProblems);
    if (problem.crash) {
      ++counts.crashReports;
      ++counts.crashSystems[system];
      for (const std::string& program : programs) ++counts.crashPrograms[program];
    }
    // What the headless run does: the typed texts (lines joined with CR LF, as a text box joins
    // them), then Create.
    MemoryToolkit toolkit;
    toolkit.build(form1Layout());
    Form1Options options;
    options.outputFolder = "C:\\Reports";
    options.openViewer = false;
    Form1 form(toolkit, fake.services(), Settings::fromEnvironment(fake.environment), options);
    form.Load();
    std::string description;
    for (const char* c = problem.text; *c != '\0'; ++c) {
      if (*c == '\n') description.push_back('\r');
      description.push_back(*c);
    }
    toolkit.textBox(control::kName).setText(draw.pick(kNames));
    toolkit.textBox(control::kProblem).setText(description);
    toolkit.textBox(control::kTriggers).setText(draw.pick(kTriggers));
    toolkit.checkBox(control::kPrivate).setChecked(hidden);
    toolkit.button(control::kCreate).click();
    if (form.outcome() != ReportOutcome::Written || fake.files.written.size() != 1) {
      std::cerr << "sample-reports: report " << i << " was not written: " << form.failureReason()
                << "\n";
      return 1;
    }
    std::set<std::string_view> rules;
    for (const Finding& finding : form.findings()) {
      ++counts.findings[std::string(finding.rule)];
      rules.insert(finding.rule);
    }
    for (std::string_view rule : rules) ++counts.findingReports[std::string(rule)];
    const auto& [path, text] = *fake.files.written.begin();
    // "C:\Reports\YYMMDD_NAME_Trouble.txt" with the report's number before "_Trouble.txt".
    std::string name = path.substr(path.rfind('\\') + 1);
    name.insert(name.size() - std::strlen("_Trouble.txt"), "_" + fileNumber(i + 1));
    std::string stored;
    if (i % 10 == 0) {
      stored = windows1252(text);
      ++counts.forms["Windows-1252, CR LF"];
    } else if (i % 10 == 5) {
      stored = withLfOnly(text);
      ++counts.forms["UTF-8, LF"];
    } else {
      stored = text;
      ++counts.forms["UTF-8, CR LF"];
    }
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file << stored;
    if (!file.flush()) {
      std::cerr << "sample-reports: cannot write " << folder << "/" << name << ": "
                << std::strerror(errno) << "\n";
      return 1;
    }
    ++counts.reports;
  }
  nlohmann::ordered_json json;
  json["Reports"] = counts.reports;
  json["Forms"] = counts.forms;
  json["Quellar II Sound Card"] = counts.soundCards;
  json["Muted Master"] = counts.mutedMaster;
  json["Without Mixer"] = counts.withoutMixer;
  json["Operating System"] = counts.systems;
  json["Crash Reports"] = counts.crashReports;
  json["Crash Reports By Operating System"] = counts.crashSystems;
  json["Programs In Crash Reports"] = counts.crashPrograms;
  json["Findings By Rule"] = counts.findings;
  json["Reports By Finding Rule"] = counts.findingReports;
  json["Regional Settings"] = counts.regions;
  json["With BIOS"] = counts.withBios;
  json["Hidden Details"] = counts.hiddenDetails;
  std::ofstream file(folder + "/sample-counts.json");
  file << json.dump(2) << "\n";
  if (!file.flush()) {
    std::cerr << "sample-reports: cannot write " << folder << "/sample-counts.json\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace profiler

int main(int argc, char** argv) {
  int count = 0;
  const std::string_view number = argc == 3 ? argv[1] : "";
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
  if (argc != 3 || error != std::errc() || end != number.data() + number.size() || count < 0) {
    std::cerr << "Usage: sample-reports N FOLDER   (N reports and FOLDER/sample-counts.json)\n";
    return 2;
  }
  try {
    return profiler::run(count, argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "sample-reports: " << e.what() << "\n";
    return 1;
  }
}
