/*
 * Checks how the stored settings of two releases reach a report and two list boxes. Settings under
 * "Quellar II" go to ListSP2 and those under "Quellar" to ListSP1, while the report takes both in
 * that order. Most of the checks call writeCompanionSettings directly with a fake store and an
 * in-memory toolkit; the last one goes through Form1 and a button click, to see where the text
 * lands in a whole report.
 */
#include "companion/companion_settings.h"

#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

using Sections = std::map<std::string, std::vector<StoredSetting>>;
using Items = std::vector<std::string>;

// The breaks in these headings include the CR LF that the tests' callbacks add after each line, so
// changing a callback changes what these constants must hold.
const std::string kQuellar2Heading = "\r\n\r\n***** Quellar II Settings ******\r\n\r\n\r\n";
const std::string kQuellar2SoundCardHeading =
    "\r\n\r\n***** Quellar II Sound Card Settings ******\r\n\r\n\r\n";
const std::string kQuellar1Heading = "\r\n\r\n***** Quellar 1.x Settings ******\r\n\r\n\r\n";
// Expected under the 1.x heading only. When release II is missing, its heading stands with nothing
// below it.
const std::string kNotPresent = "Not present.\r\n";

Items itemsOf(const ListBox& list) {
  Items items;
  for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i));
  return items;
}

// Holds copies, because the toolkit that owns the list boxes is gone once runWith returns.
struct Written {
  std::string report;
  Items listSP2;
  Items listSP1;
};

// Each call builds a new toolkit, so no list items carry over from one case to the next. The
// layout has to be built before the list boxes are looked up by name.
Written runWith(SettingsStore& store) {
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  Written written;
  // Lines arrive without their ending, and the callback adds CR LF. No log callback is passed
  // here; the test of the unreadable store passes one.
  writeCompanionSettings(store, toolkit.listBox("ListSP2"), toolkit.listBox("ListSP1"),
                         [&](const ReportLine& line) {
                           written.report.append(line.text());
                           written.report.append("\r\n");
                         });
  written.listSP2 = itemsOf(toolkit.listBox("ListSP2"));
  written.listSP1 = itemsOf(toolkit.listBox("ListSP1"));
  return written;
}

// The value of SoundCardName names a second section to print. "SB Live" finds "sb live", but the
// key itself must match in letter case. A name without a section still gets the sound card
// heading, and an empty name gets none. Release 1 counts as present only when it has a Treg
// setting whose value is not exactly "none", so "None" and an empty value both list its settings.
TEST(CompanionSettings, WritesSectionsTwoToFourAndFillsBothLists) {
  struct Case {
    const char* name;
    // Settings sit in a vector, which keeps their order and allows a name twice. With
    // SoundCardName stored as First and then Second, both lines are listed but only Second's
    // section follows, giving Rate 2 and not Rate 1.
    Sections releaseII;
    Sections release1;
    std::string report;
    // An item is name, TAB, value, the same text as its report line. A TAB inside a value
    // therefore shows as \x09, leaving the separator as the one real TAB.
    Items listSP2;
    Items listSP1;
  };
  const std::vector<Case> cases = {
      {"neither release stored", {}, {}, kQuellar2Heading + kQuellar1Heading + kNotPresent, {}, {}},
      {"release II without a sound card name",
       {{"Settings", {{"Version", "2.0.3"}, {"Skin", "Dark"}}}},
       {},
       kQuellar2Heading + "Version\t2.0.3\r\nSkin\tDark\r\n" + kQuellar1Heading + kNotPresent,
       {"Version\t2.0.3", "Skin\tDark"},
       {}},
      {"sound card settings go to the report only",
       {{"Settings", {{"SoundCardName", "SB Live"}, {"Version", "2.0.3"}}},
        {"sb live", {{"SampleRate", "44100"}, {"Channels", "2"}}}},
       {},
       kQuellar2Heading + "SoundCardName\tSB Live\r\nVersion\t2.0.3\r\n" +
           kQuellar2SoundCardHeading + "SampleRate\t44100\r\nChannels\t2\r\n" + kQuellar1Heading +
           kNotPresent,
       {"SoundCardName\tSB Live", "Version\t2.0.3"},
       {}},
      {"sound card name naming no section",
       {{"Settings", {{"SoundCardName", "Gone Card"}}}},
       {},
       kQuellar2Heading + "SoundCardName\tGone Card\r\n" + kQuellar2SoundCardHeading +
           kQuellar1Heading + kNotPresent,
       {"SoundCardName\tGone Card"},
       {}},
      {"empty sound card name",
       {{"Settings", {{"SoundCardName", ""}}}, {"", {{"Orphan", "1"}}}},
       {},
       kQuellar2Heading + "SoundCardName\t\r\n" + kQuellar1Heading + kNotPresent,
       {"SoundCardName\t"},
       {}},
      {"other letter case is an ordinary setting",
       {{"Settings", {{"soundcardname", "SB Live"}}}, {"SB Live", {{"SampleRate", "44100"}}}},
       {},
       kQuellar2Heading + "soundcardname\tSB Live\r\n" + kQuellar1Heading + kNotPresent,
       {"soundcardname\tSB Live"},
       {}},
      {"the last of two sound card names counts",
       {{"Settings", {{"SoundCardName", "First"}, {"SoundCardName", "Second"}}},
        {"First", {{"Rate", "1"}}},
        {"Second", {{"Rate", "2"}}}},
       {},
       kQuellar2Heading + "SoundCardName\tFirst\r\nSoundCardName\tSecond\r\n" +
           kQuellar2SoundCardHeading + "Rate\t2\r\n" + kQuellar1Heading + kNotPresent,
       {"SoundCardName\tFirst", "SoundCardName\tSecond"},
       {}},
      {"marker exactly none counts as absent",
       {},
       {{"Settings", {{"Treg", "none"}, {"Skin", "Classic"}}}},
       kQuellar2Heading + kQuellar1Heading + kNotPresent,
       {},
       {}},
      {"settings without the marker count as absent",
       {},
       {{"Settings", {{"Skin", "Classic"}}}},
       kQuellar2Heading + kQuellar1Heading + kNotPresent,
       {},
       {}},
      {"marker present lists every setting, itself included",
       {},
       {{"Settings", {{"Skin", "Classic"}, {"Treg", "QL1-4471"}}}},
       kQuellar2Heading + kQuellar1Heading + "Skin\tClassic\r\nTreg\tQL1-4471\r\n",
       {},
       {"Skin\tClassic", "Treg\tQL1-4471"}},
      {"marker None in other letter case is present",
       {},
       {{"Settings", {{"Treg", "None"}}}},
       kQuellar2Heading + kQuellar1Heading + "Treg\tNone\r\n",
       {},
       {"Treg\tNone"}},
      {"empty marker is present",
       {},
       {{"Settings", {{"Treg", ""}}}},
       kQuellar2Heading + kQuellar1Heading + "Treg\t\r\n",
       {},
       {"Treg\t"}},
      {"a TAB or a line break in a value shows escaped, on the panel as in the report",
       {{"Settings", {{"Comment", "first\tsecond"}, {"Notes", "line one\r\nline two"}}}},
       {{"Settings", {{"Treg", "x"}, {"Path", "a\nb"}}}},
       kQuellar2Heading + "Comment\tfirst\\x09second\r\nNotes\tline one\\x0D\\x0Aline two\r\n" +
           kQuellar1Heading + "Treg\tx\r\nPath\ta\\x0Ab\r\n",
       {"Comment\tfirst\\x09second", "Notes\tline one\\x0D\\x0Aline two"},
       {"Treg\tx", "Path\ta\\x0Ab"}},
      {"a byte that is no UTF-8 shows escaped, so the report stays valid text",
       {{"Settings", {{"SoundCardName", "Caf\xE9 Speakers"}}}},
       {},
       kQuellar2Heading + "SoundCardName\tCaf\\xE9 Speakers\r\n" + kQuellar2SoundCardHeading +
           kQuellar1Heading + kNotPresent,
       {"SoundCardName\tCaf\\xE9 Speakers"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakeSettingsStore store;
    // An empty table leaves the application out of the store altogether, instead of adding one
    // without sections.
    if (!c.releaseII.empty()) store.applications["Quellar II"] = c.releaseII;
    if (!c.release1.empty()) store.applications["Quellar"] = c.release1;
    Written written = runWith(store);
    // Report and lists are compared separately because sound card settings belong in the report
    // and must not appear in ListSP2.
    EXPECT_EQ(written.report, c.report);
    EXPECT_EQ(written.listSP2, c.listSP2);
    EXPECT_EQ(written.listSP1, c.listSP1);
  }
}

TEST(CompanionSettings, AStoreThatCannotBeReadCountsAsEmptyAndIsLogged) {
  fakes::FakeSettingsStore store;
  // This marker would make release 1 present if the store could be read, so "Not present." below
  // shows that the failure decides.
  store.applications["Quellar"]["Settings"] = {{"Treg", "x"}};
  store.failure = "Permission denied";
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  std::string report;
  std::vector<std::string> logged;
  writeCompanionSettings(
      store, toolkit.listBox("ListSP2"), toolkit.listBox("ListSP1"),
      [&](const ReportLine& line) { report.append(line.text()).append("\r\n"); },
      [&](std::string_view line) { logged.emplace_back(line); });
  EXPECT_EQ(report, kQuellar2Heading + kQuellar1Heading + kNotPresent);
  // Stops the test here on a wrong count, since logged[0] below would be out of range on an empty
  // vector.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("Permission denied"), std::string::npos);
}

TEST(CompanionSettings, FormOneWritesThemAfterTheHeaderAndFillsItsTabs) {
  fakes::FakePlatform fake;
  // Both releases are stored before the click that creates the report, so one run has to fill both
  // tabs.
  fake.settingsStore.applications["Quellar II"]["Settings"] = {{"Version", "2.0.3"}};
  fake.settingsStore.applications["Quellar"]["Settings"] = {{"Treg", "QL1"}};
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  Form1 form(toolkit, fake.services(), Settings{});
  toolkit.textBox("txtName").setText("Jane");
  toolkit.textBox("txtProblem").setText("Crashes");
  toolkit.button("cmdCreate").click();
  // An ASSERT, because begin() on an empty container must not be dereferenced.
  ASSERT_EQ(fake.files.written.size(), 1u);
  const std::string& report = fake.files.written.begin()->second;
  // One search string spans the end of the header, both sections and the next heading. It proves
  // their order and that nothing stands between them, which separate searches would not.
  EXPECT_NE(report.find("Triggers:\t\r\n" + kQuellar2Heading + "Version\t2.0.3\r\n" +
                        kQuellar1Heading + "Treg\tQL1\r\n\r\n\r\n***** Computer Profile ******"),
            std::string::npos);
  EXPECT_EQ(itemsOf(toolkit.listBox("ListSP2")), Items{"Version\t2.0.3"});
  EXPECT_EQ(itemsOf(toolkit.listBox("ListSP1")), Items{"Treg\tQL1"});
}

}  // namespace
}  // namespace profiler
