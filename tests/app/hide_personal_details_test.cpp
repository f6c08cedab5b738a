// "Hide personal details" through the whole run: Form1 on the fake platform, with identifiers in
// every place the report, its JSON, the panels, the closing text and the log can show them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "report/identifier_mask.h"
#include "report/report_json.h"
#include "sysinfo/network_addresses.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

using Arrange = std::function<void(fakes::FakePlatform&)>;

// Lowers only A to Z. The bytes of a letter beyond ASCII pass through unchanged, so ö and Ö stay
// different and a case that cares about both has to list both spellings as secrets.
std::string folded(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// Splits at CRLF and drops the separators. Blank lines inside the text are kept as empty strings,
// but a closing CRLF adds no extra entry: "a\r\n\r\nb\r\n" gives "a", "" and "b". Text after the
// last CRLF still counts as a line, because a failed search moves the end to the text's size.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// One complete run, finished by the time the constructor returns: it fills the fake, lets the test
// change it, builds the form and clicks the create button. Tests then only read the results
// through report(), shown(), log and the controls.
struct PrivateRun {
  PrivateRun(bool hide, const Arrange& arrange, std::string folder = "/home/jdoe/reports")
      : outputFolder(std::move(folder)) {
    // The defaults put jdoe in several places at once, the account, the username variable, the
    // home folder and a process name, so that masking has to reach free text as well as the fields
    // of their own.
    fake.computerAndAccount.account = "jdoe";
    fake.computerAndAccount.name = "STUDIO";
    fake.sockets.host = "studio";
    fake.sockets.addresses = {"192.168.1.20"};
    fake.sockets.address = std::vector<std::uint8_t>{192, 168, 1, 20};
    fake.environment.variables["username"] = "jdoe";
    fake.environment.variables["HOME"] = "/home/jdoe";
    fake.runtime.separator = '/';
    // The page is keyed by the address built from default Settings, the same defaults Form1
    // receives below, so the fetch finds it. A test that wants a failing fetch clears the pages.
    fake.download.pages[publicIpPageUrl(Settings{}.publicIpHost)] = "var ip = '203.0.113.9';";
    fake.firmware.listed = {fakes::biosFacts("Acme Works", "SN-4242-XYZ")};
    fake.processes.processes = {{"jdoe-agent", 4}, {"init", 1}};
    // Runs after the defaults, so a test can override or erase any of them, and before Form1
    // exists and the button is clicked, so the run sees the changed platform from its start.
    arrange(fake);
    toolkit.build(form1Layout());
    Form1Options options;
    options.outputFolder = outputFolder;
    // The callback holds a pointer to this object, so a PrivateRun has to stay where it was built.
    // Lines are copied into strings, since a string_view need not outlive the call.
    options.log = [this](std::string_view line) { log.emplace_back(line); };
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{}, options);
    toolkit.textBox("txtName").setText("Jane");
    toolkit.textBox("txtProblem").setText("Crashes");
    // The check box is set before the click, because the click makes the report and the choice has
    // to be in place by then.
    toolkit.checkBox("chkPrivate").setChecked(hide);
    toolkit.button("cmdCreate").click();
  }
  // Looks the text up under the path the form itself reports, which is the real path even when the
  // closing text shows a masked one.
  std::string report() { return fake.files.written[form->reportPath()]; }
  // Everything the window shows outside what the user typed.
  std::vector<std::string> shown() {
    // Collects labels, list boxes and list views in layout order. Text boxes are left out, so a
    // name such as Jane, typed by the user and not masked, doesn't mix with the program's own
    // output.
    std::vector<std::string> texts;
    for (const ControlLayout& control : form1Layout().controls) {
      if (control.kind == ControlKind::Label) {
        texts.push_back(toolkit.label(control.name).caption());
      } else if (control.kind == ControlKind::ListBox) {
        ListBox& list = toolkit.listBox(control.name);
        for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i));
      } else if (control.kind == ControlKind::ListView) {
        ListView& view = toolkit.listView(control.name);
        for (int row = 0; row < view.rowCount(); ++row) {
          texts.push_back(view.rowText(row));
          // Cells start at 1 because the row's own text has already been taken by rowText.
          for (int cell = 1; cell < view.columnCount(); ++cell) {
            texts.push_back(view.subItem(row, cell));
          }
        }
      }
    }
    return texts;
  }

  std::string outputFolder;
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  std::vector<std::string> log;
  // Declared last so that it is destroyed first, while the platform, the toolkit and the log its
  // callback writes to still exist.
  std::unique_ptr<Form1> form;
};

// Appends an entry and replaces nothing, so several calls add up. The report shows it as name,
// TAB, value, which makes it the tests' handy source of free text holding an identifier.
void setting(fakes::FakePlatform& fake, std::string name, std::string value) {
  fake.settingsStore.applications["Quellar II"]["Settings"].push_back(
      {std::move(name), std::move(value)});
}

// The labels whose values name the user or the machine: with details hidden, these lines and no
// others differ from the same run's report without.
const std::vector<std::string> kIdentifierLabels = {
    "Computer Name             = ", "Current Username          = ", "WAN IP Address:\t",
    "LAN IP Address:\t", "Serial Number\t"};

// rfind with position 0 can match only at the start of the line, so a label quoted further along
// doesn't count. The labels include their padding and separator, so a longer label with the same
// first words doesn't match either.
bool isIdentifierLine(const std::string& line) {
  for (const std::string& label : kIdentifierLabels) {
    if (line.rfind(label, 0) == 0) return true;
  }
  return false;
}

// Runs the same arrangement twice, with and without hiding. The hidden run is searched for the
// secrets and the expected lines, then compared with the open run line by line to show that
// nothing else changed.
TEST(HidePersonalDetails, NoArtefactShowsAnIdentifierAndNoFixedTextIsTouched) {
  // The expected texts are matched as line beginnings, not whole lines. Secrets stay empty where
  // the identifier also occurs in fixed text: "o" is in the banner's "Computer" and "al" is in
  // "Total", so a search for them would fail on a correct report.
  struct Case {
    const char* name;
    Arrange arrange;
    std::vector<std::string> secrets;   // in no artefact, in any ASCII case
    std::vector<std::string> expected;  // lines the private report holds
  };
  const Case cases[] = {
      {"su keeps USER and LOGNAME from the first user",
       [](fakes::FakePlatform& f) {
         // The account itself stays jdoe from the defaults. The login name is therefore known from
         // the environment variables, and the LastUser setting is the free text it must vanish
         // from.
         f.environment.variables["username"] = "zqxwlogin";
         f.environment.variables["USER"] = "zqxwlogin";
         f.environment.variables["LOGNAME"] = "zqxwlogin";
         setting(f, "LastUser", "zqxwlogin");
       },
       {"zqxwlogin"},
       {"Current Username          = (hidden)", "LastUser\t(hidden)"}},
      {"a mail-like account and its home folder",
       [](fakes::FakePlatform& f) {
         // The home folder and the temp path use only the part of the account before the @. The
         // expected "(hidden)/tmp" shows that the home folder is replaced as one piece, not as
         // "/home/(hidden)/tmp".
         f.computerAndAccount.account = "zqxw2@corp.example";
         f.environment.variables["HOME"] = "/home/zqxw2";
         f.environment.variables["temp"] = "/home/zqxw2/tmp";
       },
       {"zqxw2"},
       {"Windows Temp Dir          = (hidden)/tmp"}},
      {"the WAN address inside a setting written before it was fetched",
       [](fakes::FakePlatform& f) { setting(f, "Server", "203.0.113.9:8000"); },
       {"203.0.113.9"},
       {"Server\t(hidden):8000", "WAN IP Address:\t(hidden)"}},
      {"a host name holding a TAB, in its escaped form",
       [](fakes::FakePlatform& f) {
         // The TAB is also the report's own separator between label and value. Both the raw and
         // the escaped spelling are secrets, and the whole value has to become a single
         // placeholder.
         f.sockets.host = "zork\tqhost";
         f.computerAndAccount.name = "zork\tqhost";
         setting(f, "LastHost", "zork\tqhost");
       },
       {"zork\\x09qhost", "zork\tqhost"},
       {"LastHost\t(hidden)"}},
      {"a program named after the host, cut to 15 bytes",
       [](fakes::FakePlatform& f) {
         // The process name is the first 15 bytes of the 22-byte host name, so a search for the
         // full name alone would not find it.
         f.sockets.host = "zorkhost-quartermaster";
         f.processes.processes = {{"zorkhost-quarte", 9}};
       },
       {"zorkhost-quarte"},
       {"(hidden)"}},
      {"a host name beyond ASCII in another case",
       [](fakes::FakePlatform& f) {
         // The setting holds the upper-case form of the host name. The test's own folding leaves ö
         // and Ö apart, which is why both spellings are listed as secrets.
         f.sockets.host = "zörkhost";
         setting(f, "Peer", "ZÖRKHOST");
       },
       {"zörkhost", "ZÖRKHOST"},
       {"Peer\t(hidden)"}},
      {"a one-letter host name hides no banner",
       [](fakes::FakePlatform& f) {
         // A single letter is hidden in the computer name's own field only. Replaced everywhere,
         // it would break the banner, which contains an "o".
         f.sockets.host = "o";
         f.computerAndAccount.name = "o";
       },
       {},
       {"***** Computer Profile ******", "Computer Name             = (hidden)"}},
      {"a two-letter account hides no label",
       [](fakes::FakePlatform& f) {
         // With two characters the name falls under the limit of 3, so the process called "al"
         // stays readable in the list and the "al" in "Total RAM" is untouched.
         f.computerAndAccount.account = "al";
         f.environment.variables["username"] = "al";
         f.processes.processes = {{"al", 3}};
       },
       {},
       {"Total RAM:\t", "Total Processes: 1", "al"}},
      {"a common host name leaves the system's name",
       [](fakes::FakePlatform& f) {
         // Six letters are enough for masking in free text, so the Box setting is hidden, while
         // the operating system line keeps the same word.
         f.sockets.host = "debian";
         f.computerAndAccount.name = "debian";
         f.memoryAndOs.version = OsVersion{OsPlatform::Linux, 6, 1, "Debian GNU/Linux 12"};
         setting(f, "Box", "debian");
       },
       {},
       {"Operating System:\tDebian GNU/Linux 12", "Box\t(hidden)"}},
      {"a short serial number leaves the months",
       [](fakes::FakePlatform& f) { f.firmware.listed = {fakes::biosFacts(std::nullopt, "12")}; },
       {},
       {"Serial Number\t(hidden)", "Long Month 12             = "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateRun open(false, c.arrange);
    PrivateRun hidden(true, c.arrange);
    ASSERT_EQ(hidden.form->outcome(), ReportOutcome::Written);
    const std::string report = hidden.report();
    ReportJson json = reportTextToJson(report);
    ASSERT_TRUE(json.json) << json.error;

    // Gathers the outputs to search: the report, its JSON, the window's texts, which include the
    // closing label, and the log.
    std::vector<std::string> artefacts = {report, *json.json};
    for (const std::string& text : hidden.shown()) artefacts.push_back(text);
    for (const std::string& line : hidden.log) artefacts.push_back(line);
    for (const std::string& secret : c.secrets) {
      for (const std::string& artefact : artefacts) {
        // Both sides are folded, so a secret that survives in another ASCII case is found too.
        EXPECT_EQ(folded(artefact).find(folded(secret)), std::string::npos)
            << secret << " in: " << artefact;
      }
    }

    std::vector<std::string> lines = linesOf(report);
    for (const std::string& expected : c.expected) {
      bool found = false;
      for (const std::string& line : lines) found = found || line.rfind(expected, 0) == 0;
      EXPECT_TRUE(found) << expected;
    }

    // Line for line the same report as without hiding, but for the Hidden line, the identifier
    // fields and the machine's free text that held an identifier: never a fixed text.
    std::vector<std::string> plain = linesOf(open.report());
    // Guards the access to the fourth line and the erase below, both of which need at least four
    // lines.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[3],
              "Hidden:\taccount name, computer name, home folder, LAN address, WAN address, BIOS "
              "serial number, machine key; names shorter than 3 characters only in their own "
              "fields");
    // With the Hidden line taken out here and the machine key taken off the open report, line i of
    // one report corresponds to line i of the other. The size check makes sure of it before the
    // loop indexes both.
    lines.erase(lines.begin() + 3);
    // The machine key, the report's last line, is left out whole.
    ASSERT_EQ(plain.back().rfind("Machine Key:\t", 0), 0u);
    plain.pop_back();
    ASSERT_EQ(lines.size(), plain.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == plain[i]) continue;
      // A line may differ only if the hidden run's version carries the placeholder; any other
      // difference between the two runs is an error.
      EXPECT_NE(lines[i].find(kHiddenPlaceholder), std::string::npos) << lines[i];
      // Judged on the open run's line, whose label is known to be unmasked. These lines need no
      // further check, since their values are meant to change.
      if (isIdentifierLine(plain[i])) continue;
      // The machine's free text: its label stays, and no banner is ever touched.
      EXPECT_NE(plain[i].rfind("*****", 0), 0u) << plain[i];
      // Finds where the label ends: just after "= ", or else at the first TAB. For "Server", TAB
      // and an address the result is 6, so "Server" is compared and the value is free to change. A
      // line with neither separator has no label to compare.
      std::size_t label = plain[i].find("= ");
      label = label != std::string::npos ? label + 2 : plain[i].find('\t');
      if (label != std::string::npos) {
        EXPECT_EQ(lines[i].substr(0, label), plain[i].substr(0, label)) << plain[i];
      }
    }
  }
}

// Uses the host name "al", which also occurs inside labels such as "Total RAM". If masking touched
// a label, its key would be missing from the parsed JSON.
TEST(HidePersonalDetails, TheJsonHasEveryLabelOfAReportWithoutHiding) {
  const Arrange shortHost = [](fakes::FakePlatform& f) {
    f.sockets.host = "al";
    f.computerAndAccount.name = "al";
  };
  PrivateRun open(false, shortHost);
  PrivateRun hidden(true, shortHost);
  auto plain = nlohmann::ordered_json::parse(*reportTextToJson(open.report()).json);
  auto masked = nlohmann::ordered_json::parse(*reportTextToJson(hidden.report()).json);
  for (const auto& [section, members] : plain.items()) {
    SCOPED_TRACE(section);
    ASSERT_TRUE(masked.contains(section));
    // Only object sections have labels to look up.
    if (!members.is_object()) continue;
    for (const auto& [label, value] : members.items()) {
      EXPECT_TRUE(masked[section].contains(label)) << label;
    }
  }
  // The loop above finds missing labels but not added ones. The equal sizes rule out extra members
  // in this section, while the first section may gain Hidden and Hidden Note.
  EXPECT_EQ(masked["Computer Profile"].size(), plain["Computer Profile"].size());
}

TEST(HidePersonalDetails, TheClosingTextShowsTheHomeFolderAsATilde) {
  PrivateRun hidden(true, [](fakes::FakePlatform&) {});
  const std::string caption = hidden.toolkit.label("LBLProblemFile").caption();
  EXPECT_EQ(caption.rfind("~/reports/090305_Jane_Trouble.txt has been created.", 0), 0u) << caption;
  // Only the shown text is shortened. The form keeps the real path, which report() needs to find
  // the written file.
  EXPECT_EQ(hidden.form->reportPath(), "/home/jdoe/reports/090305_Jane_Trouble.txt");

  // Without HOME there is no known home folder to turn into a tilde, yet the account name is still
  // recognised, so only the jdoe part of the path is replaced.
  PrivateRun elsewhere(true, [](fakes::FakePlatform& f) { f.environment.variables.erase("HOME"); });
  const std::string other = elsewhere.toolkit.label("LBLProblemFile").caption();
  EXPECT_EQ(other.rfind("/home/(hidden)/reports/090305_Jane_Trouble.txt has been created.", 0), 0u)
      << other;

  PrivateRun open(false, [](fakes::FakePlatform&) {});
  EXPECT_EQ(open.toolkit.label("LBLProblemFile").caption().rfind("/home/jdoe/reports/", 0), 0u);
}

// The home folder comes from a source other than the HOME variable's own text: the account
// database in one case, the resolved target of a link in the other. The output folder lies below
// that home each time.
TEST(HidePersonalDetails, TheClosingTextKnowsEveryHomeTheRunUses) {
  struct Case {
    const char* name;
    std::string folder;
    Arrange arrange;
  };
  const Case cases[] = {
      {"the account database's home, without HOME", "/srv/people/u4711/reports",
       [](fakes::FakePlatform& f) {
         f.environment.variables.erase("HOME");
         f.computerAndAccount.home = "/srv/people/u4711";
       }},
      {"the real folder a linked home leads to", "/data/u4712/reports",
       [](fakes::FakePlatform& f) {
         f.environment.variables["HOME"] = "/home/zq";
         f.runtime.realPaths["/home/zq"] = "/data/u4712";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Arrange arrange = c.arrange;
    PrivateRun hidden(
        true,
        [&](fakes::FakePlatform& f) {
          arrange(f);
          // Puts the output folder into the report as free text too, so that one run shows both
          // treatments of the same home: "~" in the closing text and "(hidden)" in the report.
          setting(f, "Projects", c.folder);
        },
        c.folder);
    const std::string caption = hidden.toolkit.label("LBLProblemFile").caption();
    EXPECT_EQ(caption.rfind("~/reports/090305_Jane_Trouble.txt has been created.", 0), 0u)
        << caption;
    EXPECT_NE(hidden.report().find("Projects\t(hidden)/reports\r\n"), std::string::npos);
  }
}

// The failure message carries the home path into the log, where the account name must not appear.
TEST(HidePersonalDetails, TheVerboseLogIsMaskedWithEveryIdentifierTheRunFound) {
  PrivateRun hidden(true, [](fakes::FakePlatform& f) {
    f.settingsStore.failure = "/home/jdoe/.config/Quellar II: permission denied";
  });
  bool sawSettings = false;
  for (const std::string& line : hidden.log) {
    EXPECT_EQ(line.find("jdoe"), std::string::npos) << line;
    // Without this flag the test would pass on an empty log, because the loop would have nothing
    // to check.
    sawSettings = sawSettings || line.find("(hidden)/.config/Quellar II") != std::string::npos;
  }
  EXPECT_TRUE(sawSettings);
}

// A JSON file with the report's base name is in place before the click. It must be gone afterwards
// whether details are hidden or not, since its content belongs to an earlier run.
TEST(HidePersonalDetails, ARunRemovesAnEarlierJsonTwinSoThePairIsFromOneRun) {
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    const std::string twin = "/home/jdoe/reports/090305_Jane_Trouble.json";
    PrivateRun run(hide,
                   [&](fakes::FakePlatform& f) { f.files.written[twin] = "{\"Computer\": 1}"; });
    ASSERT_EQ(run.form->outcome(), ReportOutcome::Written);
    EXPECT_EQ(run.fake.files.written.count(twin), 0u);
  }
}

TEST(HidePersonalDetails, LeavesReportAndPanelsAsTheyWereWhenNotChecked) {
  PrivateRun run(false, [](fakes::FakePlatform&) {});
  const std::string report = run.report();
  EXPECT_EQ(report.find("Hidden:"), std::string::npos);
  EXPECT_EQ(report.find(kHiddenPlaceholder), std::string::npos);
  EXPECT_NE(report.find("WAN IP Address:\t203.0.113.9\r\n"), std::string::npos);
  EXPECT_NE(report.find("Serial Number\tSN-4242-XYZ\r\n"), std::string::npos);
  EXPECT_EQ(run.toolkit.label("wanIPADDRESSlbl").caption(), "203.0.113.9");
}

// With no pages the fetch fails and there is no address to hide. The failure text must stay
// readable instead of turning into the placeholder.
TEST(HidePersonalDetails, AFailedWanFetchKeepsItsFixedText) {
  PrivateRun run(true, [](fakes::FakePlatform& f) { f.download.pages.clear(); });
  EXPECT_NE(run.report().find("WAN IP Address:\t" + std::string(kWanFailureText) + "\r\n"),
            std::string::npos);
}

TEST(HidePersonalDetails, AFailedWanFetchShowsItsTextOnThePanelAsInTheReport) {
  PrivateRun run(true, [](fakes::FakePlatform& f) { f.download.pages.clear(); });
  EXPECT_EQ(run.toolkit.label("wanIPADDRESSlbl").caption(), kWanFailureText);
}

// Home paths are put into temp and HOMEPATH so that the compared lines include masked ones, and
// the list and the report have to agree on them.
TEST(HidePersonalDetails, EachComputerProfileItemIsItsReportLine) {
  PrivateRun run(true, [](fakes::FakePlatform& f) {
    f.environment.variables["temp"] = "/home/jdoe/tmp";
    f.environment.variables["HOMEPATH"] = "/home/jdoe";
  });
  const std::vector<std::string> lines = linesOf(run.report());
  auto first = std::find(lines.begin(), lines.end(), "***** Computer Profile ******");
  while (first != lines.end() && first->rfind("Computer Up-Time", 0) != 0) ++first;
  // Also catches a missing banner: std::find then returns the end, and the search for the up-time
  // line doesn't move from there.
  ASSERT_NE(first, lines.end());
  ListBox& list = run.toolkit.listBox("List1");
  ASSERT_GT(list.count(), 10);
  // Keeps first + i inside the report for the whole loop below.
  ASSERT_LE(list.count(), std::distance(first, lines.end()));
  for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.item(i), *(first + i));
}

// Read as free text, the list would keep a short account name and lose a label's word.
TEST(HidePersonalDetails, TheComputerProfileListShowsEachLineAsTheReportWritesIt) {
  // The account is too short for free text and the host name equals a word of the "Windows Temp
  // Dir" label. The label must stay while the same word in the path is hidden, giving
  // "/var/(hidden)/x".
  PrivateRun run(true, [](fakes::FakePlatform& f) {
    f.computerAndAccount.account = "al";
    f.environment.variables["username"] = "al";
    f.sockets.host = "temp";
    f.computerAndAccount.name = "temp";
    f.environment.variables["temp"] = "/var/temp/x";
  });
  ASSERT_EQ(run.form->outcome(), ReportOutcome::Written);
  const std::vector<std::string> lines = linesOf(run.report());
  auto line = std::find(lines.begin(), lines.end(), "***** Computer Profile ******");
  ASSERT_NE(line, lines.end());
  // The banner's blank lines.
  while (std::next(line) != lines.end() && std::next(line)->empty()) ++line;
  ListBox& list = run.toolkit.listBox(control::kComputerProfileList);
  ASSERT_GT(list.count(), 0);
  for (int i = 0; i < list.count(); ++i) {
    // The iterator starts on the banner or its last blank line, so it moves forward before it is
    // read. The assertion stops the test before an end iterator could be read or advanced again.
    ASSERT_NE(++line, lines.end());
    EXPECT_EQ(list.item(i), *line);
  }
  const std::vector<std::string> expected = {"Current Username          = (hidden)",
                                             "Windows Temp Dir          = /var/(hidden)/x"};
  for (const std::string& item : expected) {
    bool found = false;
    // Compares whole items, so text left over before or after the placeholder would fail the
    // check.
    for (int i = 0; i < list.count(); ++i) found = found || list.item(i) == item;
    EXPECT_TRUE(found) << item;
  }
}

TEST(HidePersonalDetails, ThePanelsHideWhatTheReportHides) {
  PrivateRun run(true, [](fakes::FakePlatform&) {});
  EXPECT_EQ(run.toolkit.label("wanIPADDRESSlbl").caption(), kHiddenPlaceholder);
  EXPECT_EQ(run.toolkit.label("networkipaddresslBl").caption(), kHiddenPlaceholder);
  // What the user typed is not masked.
  EXPECT_EQ(run.toolkit.textBox("txtName").text(), "Jane");
  for (const std::string& text : run.shown()) {
    for (const char* secret : {"jdoe", "studio", "192.168.1.20", "203.0.113.9", "SN-4242-XYZ"}) {
      EXPECT_EQ(folded(text).find(folded(secret)), std::string::npos) << text;
    }
  }
  // Only the account part of the first process name, jdoe-agent, is replaced; the rest stays
  // readable.
  EXPECT_EQ(run.toolkit.listView("LvW").rowText(0), "(hidden)-agent");
}

// Checks the way back from text to data: the part of the Hidden line before the semicolon becomes
// an array of kinds, and the rest becomes a separate note.
TEST(HidePersonalDetails, TheReportReadsBackWithItsHiddenKinds) {
  PrivateRun run(true, [](fakes::FakePlatform&) {});
  ReportJson json = reportTextToJson(run.report());
  ASSERT_TRUE(json.json) << json.error;
  auto document = nlohmann::ordered_json::parse(*json.json);
  const auto& first = document["Veldmark Problem Report"];
  EXPECT_EQ(first["Hidden"], nlohmann::ordered_json::array(
                                 {"account name", "computer name", "home folder", "LAN address",
                                  "WAN address", "BIOS serial number", "machine key"}));
  EXPECT_EQ(first["Hidden Note"], "names shorter than 3 characters only in their own fields");
  EXPECT_EQ(first["Name"], "Jane");
  // ordered_json keeps members in the order they were read, so begin() is the first one in the
  // section. The default json type would sort the keys and say nothing about position.
  EXPECT_EQ(first.begin().key(), "Hidden");
}

}  // namespace
}  // namespace profiler
