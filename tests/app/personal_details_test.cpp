/*
 * Tests the masking of personal details from the single replacement up to the finished report. The
 * first tests feed identifiers to PersonalDetails by hand, then collect them from a fake platform,
 * and look at what mask() returns. The later ones run Form1 with identifiers planted in many
 * places and search the report and the panels for them. Identifiers have to be added before a text
 * is masked. What the user typed is exempt from masking, so the searches leave that part out.
 */
#include "app/personal_details.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "app/report_json.h"
#include "fakes/fake_platform.h"
#include "sysinfo/network_addresses.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// Changes ASCII letters only; the bytes of a UTF-8 name stay as they are.
std::string lowered(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// Ignores ASCII case because an identifier left in another case, "STUDIO" for "studio", is still a
// leak.
bool containsIgnoringCase(const std::string& text, const std::string& needle) {
  return lowered(text).find(lowered(needle)) != std::string::npos;
}

// Adds a case's identifiers, masks one text and compares the whole result, so both a missed
// identifier and a replaced neighbour fail.
TEST(PersonalDetails, MasksEveryIdentifierWhereverItStands) {
  struct Identifier {
    DetailKind kind;
    std::string value;
  };
  struct Case {
    const char* name;
    std::vector<Identifier> identifiers;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing to hide", {}, "HOME=/home/alice", "HOME=/home/alice"},
      {"empty and blank identifiers hide nothing",
       {{DetailKind::AccountName, ""}, {DetailKind::ComputerName, "   "}},
       "a b",
       "a b"},
      {"inside a path",
       {{DetailKind::AccountName, "alice"}},
       "HOME=/home/alice/x",
       "HOME=/home/(hidden)/x"},
      {"any case",
       {{DetailKind::ComputerName, "Studio-PC"}},
       "STUDIO-PC studio-pc sTuDiO-Pc",
       "(hidden) (hidden) (hidden)"},
      {"a short name inside longer words",
       {{DetailKind::ComputerName, "vm"}},
       "kvm VMware vm.example.org",
       "k(hidden) (hidden)ware (hidden).example.org"},
      {"a one-letter account",
       {{DetailKind::AccountName, "a"}},
       "/home/a/Ada",
       "/home/(hidden)/(hidden)d(hidden)"},
      {"overlapping names become one placeholder",
       {{DetailKind::AccountName, "alice"}, {DetailKind::ComputerName, "vm-alice"}},
       "user@vm-alice:~",
       "user@(hidden):~"},
      {"touching occurrences become one placeholder",
       {{DetailKind::AccountName, "root"}},
       "rootroot /root",
       "(hidden) /(hidden)"},
      {"a name inside another name",
       {{DetailKind::ComputerName, "vm"}, {DetailKind::ComputerName, "vm.corp.example"}},
       "vm.corp.example",
       "(hidden)"},
      {"a whole IPv4 address",
       {{DetailKind::LanAddress, "10.0.0.1"}},
       "10.0.0.1, 10.0.0.12, 110.0.0.1, 10.0.0.1.5, ip=10.0.0.1. (10.0.0.1)",
       "(hidden), 10.0.0.12, 110.0.0.1, 10.0.0.1.5, ip=(hidden). ((hidden))"},
      {"a whole IPv6 address in any case",
       {{DetailKind::LanAddress, "fe80::1"}},
       "FE80::1%eth0 fe80::12 fe80::1:2 addr:fe80::1",
       "(hidden)%eth0 fe80::12 fe80::1:2 addr:(hidden)"},
      {"a WAN address next to a port",
       {{DetailKind::WanAddress, "203.0.113.7"}},
       "203.0.113.7:443 203.0.113.70",
       "(hidden):443 203.0.113.70"},
      {"a serial number",
       {{DetailKind::BiosSerialNumber, " SN-42x "}},
       "Serial\tsn-42X",
       "Serial\t(hidden)"},
      {"serial numbers that name no machine",
       {{DetailKind::BiosSerialNumber, "0"},
        {DetailKind::BiosSerialNumber, "To be filled by O.E.M."},
        {DetailKind::BiosSerialNumber, "Default string"},
        {DetailKind::BiosSerialNumber, "0000-000"}},
       "0 10 To be filled by O.E.M. Default string",
       "0 10 To be filled by O.E.M. Default string"},
      {"invalid UTF-8 around an identifier stays",
       {{DetailKind::AccountName, "bob"}},
       std::string("\xff\xfe"
                   "bob\xc3(\x80",
                   8),
       std::string("\xff\xfe"
                   "(hidden)\xc3(\x80",
                   13)},
      {"a UTF-8 name",
       {{DetailKind::AccountName, "jürgen"}},
       "C:\\Users\\jürgen\\x",
       "C:\\Users\\(hidden)\\x"},
      {"empty text", {{DetailKind::AccountName, "bob"}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so no identifier carries over into the next.
    PersonalDetails details;
    for (const Identifier& identifier : c.identifiers)
      details.add(identifier.kind, identifier.value);
    EXPECT_EQ(details.mask(c.text), c.expected);
  }
}

// Each value comes from a different service or call, and each has to become its own placeholder.
// If the host name were not collected, the computer name would still match inside it and leave
// "(hidden).corp.example", which fails the comparison.
TEST(PersonalDetails, CollectsTheIdentifiersThePlatformGives) {
  fakes::FakePlatform fake;
  fake.system.account = "jdoe";
  fake.system.name = "STUDIO";
  fake.sockets.host = "studio.corp.example";
  fake.system.addresses = {"192.168.1.20", "fd00::20"};
  fake.wmi.instances = {WmiInstance{{"SerialNumber", std::string("SN-77")}}};
  PersonalDetails details = collectPersonalDetails(fake.services());
  EXPECT_EQ(details.mask("jdoe STUDIO studio.corp.example 192.168.1.20 fd00::20 SN-77"),
            "(hidden) (hidden) (hidden) (hidden) (hidden) (hidden)");

  // Services that know nothing leave nothing to hide, and nothing fails.
  fakes::FakePlatform silent;
  // Every source is emptied in turn, including a query that fails and not merely finds nothing.
  // Collecting has to get through all of them and end with an empty set.
  silent.system.account.reset();
  silent.system.name.reset();
  silent.sockets.host.reset();
  silent.system.addresses.clear();
  silent.wmi.failWith = "no WMI";
  EXPECT_TRUE(collectPersonalDetails(silent.services()).empty());
}

// Form1 under the fake platform, with identifiers in every place a report and the panels show them.
struct PrivateRun {
  // Does the whole run in the constructor, so a test only inspects the outcome. With wanPage false
  // the address page is left out and the fetch fails, while the other identifiers stay in place.
  explicit PrivateRun(bool hide, bool wanPage = true) {
    fake.system.account = "jdoe";
    fake.system.name = "STUDIO";
    fake.sockets.host = "studio";
    fake.sockets.address = std::vector<std::uint8_t>{192, 168, 1, 20};
    fake.system.addresses = {"192.168.1.20", "fe80::20"};
    // Spelled differently from the account "jdoe", so the report is masked fully only if case is
    // ignored.
    fake.environment.variables["username"] = "JDoe";
    fake.environment.variables["temp"] = "C:\\Users\\jdoe\\AppData\\Local\\Temp";
    // The maker stands beside the serial number in the same instance, to show that one is hidden
    // and the other kept.
    fake.wmi.instances = {WmiInstance{{"SerialNumber", std::string("SN-4242-XYZ")},
                                      {"Manufacturer", std::string("Acme Works")}}};
    if (wanPage) {
      fake.download.pages[publicIpPageUrl(Settings{}.publicIpHost)] = "var ip = '203.0.113.9';";
    }
    fake.processes.processes = {{"jdoe-agent.exe", 4}, {"explorer.exe", 8}};
    toolkit.build(form1Layout());
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{});
    // Equal to the account on purpose: a mask laid over the finished report as a whole would
    // replace this too.
    toolkit.textBox("txtName").setText("jdoe");  // the user's own name, typed
    toolkit.textBox("txtProblem").setText("Crashes");
    // Comes before the click, since the click reads the box and writes the report.
    toolkit.checkBox("chkPrivate").setChecked(hide);
    toolkit.button("cmdCreate").click();
  }
  // Takes the first file the run wrote, so it needs a run that wrote one. The reference points
  // into the fake and is valid as long as the run is.
  const std::string& report() { return fake.files.written.begin()->second; }
  // Everything the panels show, one text per row or label.
  std::vector<std::string> panelTexts() {
    std::vector<std::string> texts;
    for (const ControlLayout& control : form1Layout().controls) {
      // This tab is skipped, because the typed name is itself one of the identifiers searched for.
      if (control.tab == kTabReportTrouble) continue;
      if (control.kind == ControlKind::Label)
        texts.push_back(toolkit.label(control.name).caption());
      if (control.kind == ControlKind::ListBox) {
        ListBox& list = toolkit.listBox(control.name);
        for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i));
      }
      if (control.kind == ControlKind::ListView) {
        ListView& view = toolkit.listView(control.name);
        for (int row = 0; row < view.rowCount(); ++row) {
          texts.push_back(view.rowText(row));
          // Column 0 was taken as the row's text, so the cells start at 1.
          for (int cell = 1; cell < view.columnCount(); ++cell)
            texts.push_back(view.subItem(row, cell));
        }
      }
    }
    return texts;
  }
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  // Declared last, so it is destroyed before the toolkit and the platform it was built with.
  std::unique_ptr<Form1> form;
};

// Searched for without regard to case, so one spelling of each is enough. They have to match the
// values planted by PrivateRun.
const std::vector<std::string> kIdentifiers = {"jdoe", "studio", "192.168.1.20", "203.0.113.9",
                                               "SN-4242-XYZ"};

TEST(HidePersonalDetails, HidesTheIdentifiersInTheReportAndThePanelsWhenChecked) {
  PrivateRun run(true);
  ASSERT_EQ(run.form->outcome(), ReportOutcome::Written);
  const std::string& report = run.report();
  // Ends after the description, so it covers everything the user typed, and the remaining text can
  // be searched for "jdoe" without an exception.
  const std::string beginning = "***** Veldmark Problem Report ******\r\n\r\n\r\n" +
                                hiddenDetailsLine() +
                                "\r\nName:\tjdoe\r\nDescription:\tCrashes\r\n";
  // An exact comparison: it fixes the Hidden line directly under the banner and shows the typed
  // name unmasked. The cut below relies on the same length.
  EXPECT_EQ(report.substr(0, beginning.size()), beginning);
  // The typed name stays; nothing else shows an identifier.
  std::string rest = report.substr(beginning.size());
  for (const std::string& identifier : kIdentifiers) {
    SCOPED_TRACE(identifier);
    EXPECT_FALSE(containsIgnoringCase(rest, identifier)) << rest;
  }
  // The login name is replaced within the path and the folders around it stay.
  EXPECT_NE(rest.find("C:\\Users\\(hidden)"), std::string::npos);
  EXPECT_NE(rest.find("WAN IP Address:\t(hidden)\r\n"), std::string::npos);
  EXPECT_NE(rest.find("(hidden)-agent.exe\r\n"), std::string::npos);
  EXPECT_NE(rest.find("Acme Works"), std::string::npos) << "a maker's name is no identifier";

  std::vector<std::string> panels = run.panelTexts();
  for (const std::string& identifier : kIdentifiers) {
    SCOPED_TRACE(identifier);
    for (const std::string& text : panels)
      EXPECT_FALSE(containsIgnoringCase(text, identifier)) << text;
  }
  // Compared as a whole, so no part of an address may be left beside the placeholder.
  EXPECT_EQ(run.toolkit.label("wanIPADDRESSlbl").caption(), kHiddenPlaceholder);
  EXPECT_EQ(run.toolkit.label("networkipaddresslBl").caption(), kHiddenPlaceholder);
  EXPECT_EQ(run.toolkit.textBox("txtName").text(), "jdoe");
}

TEST(HidePersonalDetails, LeavesReportAndPanelsAsTheyWereWhenNotChecked) {
  PrivateRun run(false);
  ASSERT_EQ(run.form->outcome(), ReportOutcome::Written);
  const std::string& report = run.report();
  EXPECT_EQ(report.find("Hidden:"), std::string::npos);
  EXPECT_EQ(report.find(kHiddenPlaceholder), std::string::npos);
  EXPECT_NE(report.find("WAN IP Address:\t203.0.113.9\r\n"), std::string::npos);
  // The counterpart of the hidden run: it shows that the planted values do reach the report, so
  // their absence there is the work of masking.
  for (const std::string& identifier : kIdentifiers) {
    SCOPED_TRACE(identifier);
    EXPECT_TRUE(containsIgnoringCase(report, identifier));
  }
  EXPECT_EQ(run.toolkit.label("wanIPADDRESSlbl").caption(), "203.0.113.9");
}

TEST(HidePersonalDetails, AFailedWanFetchKeepsItsFixedText) {
  // Without the page there is no WAN address to hide, and the fixed failure text has to come
  // through unchanged although hiding is on.
  PrivateRun run(true, false);
  EXPECT_NE(run.report().find("WAN IP Address:\t" + std::string(kWanFailureText) + "\r\n"),
            std::string::npos);
}

// The report text and its reader have to agree on the Hidden line: the comma-separated kinds come
// back as an array.
TEST(HidePersonalDetails, TheReportReadsBackWithItsHiddenKinds) {
  PrivateRun run(true);
  ReportJson json = reportTextToJson(run.report());
  ASSERT_TRUE(json.json) << json.error;
  // Keeps the members in the order they were read, which the check for the first key depends on.
  auto document = nlohmann::ordered_json::parse(*json.json);
  const auto& first = document["Veldmark Problem Report"];
  EXPECT_EQ(first["Hidden"], nlohmann::json::array({"account name", "computer name", "LAN address",
                                                    "WAN address", "BIOS serial number"}));
  EXPECT_EQ(first["Name"], "jdoe");
  EXPECT_EQ(first.begin().key(), "Hidden");
  // Anywhere but right under the first banner, the line hides nothing: there it is no field.
  ReportJson later = reportTextToJson(
      "***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane\r\nHidden:\ta, b\r\n"
      "Description:\tx\r\nTriggers:\t\r\n");
  // A misplaced line is skipped and reported, and the rest of the text is still converted.
  ASSERT_TRUE(later.json);
  EXPECT_FALSE(nlohmann::json::parse(*later.json)["Veldmark Problem Report"].contains("Hidden"));
  EXPECT_EQ(later.skipped,
            std::vector<std::string>{"line 5: no \"Label:<TAB>\" in front of the text; skipped"});
}

}  // namespace
}  // namespace profiler
