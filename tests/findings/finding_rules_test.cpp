/*
 * Feeds hand-built RunFacts to evaluateFindings and compares the resulting finding texts with the
 * expected ones. Most tests are tables: each row changes a fresh, default RunFacts, runCases
 * evaluates it, and textsOf keeps just the findings of the rule under test. Expected texts are
 * either written out, which pins the wording, or built from the rule's own template through
 * textFor, which pins just the choice of rule and its values. Unset optionals stand for facts
 * nobody gathered, and a rule has to stay silent on them. The last tests look at the rule list
 * itself: its order by level, its documentation table and its texts.
 */
#include "findings/finding_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace profiler {
namespace {

// Kept in 64 bits because the drive cases multiply it by up to 1000, which would not fit in 32.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The findings of one rule over the facts, as "text" lines.
std::vector<std::string> textsOf(std::string_view rule, const RunFacts& facts) {
  std::vector<std::string> texts;
  // The empty second argument means no guard function, so names from the facts appear in the texts
  // unchanged and can be compared literally.
  for (const Finding& found : evaluateFindings(facts, {})) {
    // Findings of other rules are dropped, so a case may trip several rules at once. An empty
    // device list with a card set, for instance, concerns both the missing-device and the
    // missing-card rule.
    if (found.rule == rule) texts.push_back(found.text);
  }
  return texts;
}

// One row of a single-rule table. The function receives default facts and sets just what the case
// is about; an empty expected list means the rule must say nothing.
struct Case {
  const char* name;
  std::function<void(RunFacts&)> facts;
  std::vector<std::string> expected;  ///< the rule's texts
};

void runCases(std::string_view rule, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Adds the case's name to any failure message, as all rows share one EXPECT line.
    SCOPED_TRACE(c.name);
    // Built anew for each row, so nothing set by one case reaches the next.
    RunFacts facts;
    c.facts(facts);
    // Comparing whole vectors also checks the number and order of the findings, so a rule that
    // reports the same thing twice fails.
    EXPECT_EQ(textsOf(rule, facts), c.expected);
  }
}

// A rule's text with these values in it.
std::string textFor(std::string_view rule, std::vector<std::string> values = {}) {
  // The values fill the template in the order given, so callers must list them in the order the
  // rule does.
  return finding::fillText(finding::textOfRule(rule), values);
}

// The destination comes last here, though it is the second member of MixerLineFacts, so that
// output lines can leave it out. An empty optional for muted or atZero means the line has no such
// control.
MixerLineFacts mixerLine(std::string name, std::optional<bool> muted, std::optional<bool> atZero,
                         std::string destination = {}) {
  return {std::move(name), std::move(destination), muted, atZero};
}

TEST(FindingRules, NoSoundDevice) {
  const std::string text(finding::textOfRule(finding::rule::kNoSoundDevice));
  // emplace() makes the optional hold an empty list, meaning the devices were asked for and none
  // exist. Leaving it unset means they were never asked for, and that must not be reported as a
  // missing device.
  runCases(finding::rule::kNoSoundDevice,
           {
               {"no device of any kind", [](RunFacts& f) { f.soundDeviceNames.emplace(); }, {text}},
               {"one device", [](RunFacts& f) { f.soundDeviceNames = {{"Speakers"}}; }, {}},
               {"the devices were not asked", [](RunFacts&) {}, {}},
           });
}

TEST(FindingRules, MasterMutedOrAtZero) {
  // Plain ALSA: no sound server, the card's own mixer tells the levels.
  auto muted = [](std::string name) { return textFor(finding::rule::kOutputMuted, {name, "HDA"}); };
  auto atZero = [](std::string name) {
    return textFor(finding::rule::kOutputSilent, {name, "HDA"});
  };
  // Carries expectations for two rules, because each row must also show that the other rule keeps
  // quiet. That is why this test has its own loop instead of runCases.
  struct MixerCase {
    const char* name;
    std::vector<MixerLineFacts> outputs;
    std::vector<std::string> mutedTexts;
    std::vector<std::string> atZeroTexts;
  };
  // A line that is both muted and at 0 yields the mute finding alone. Each output is judged on its
  // own: muted headphones are reported even while the speakers play, and their unknown volume does
  // not hide the mute.
  const MixerCase cases[] = {
      {"muted", {mixerLine("Speakers", true, false)}, {muted("Speakers")}, {}},
      {"at 0", {mixerLine("Speakers", false, true)}, {}, {atZero("Speakers")}},
      {"muted and at 0: the mute says it",
       {mixerLine("Master", true, true)},
       {muted("Master")},
       {}},
      {"playing", {mixerLine("Speakers", false, false)}, {}, {}},
      {"no mute switch nor volume", {mixerLine("Speakers", std::nullopt, std::nullopt)}, {}, {}},
      {"one of two outputs",
       {mixerLine("Speakers", false, false), mixerLine("Headphones", true, std::nullopt)},
       {muted("Headphones")},
       {}},
  };
  for (const MixerCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunFacts facts;
    facts.mixerName = "HDA";
    // No sound survey is set in these facts; its presence would change whether mixer lines are
    // considered, as the wave test below shows.
    facts.outputLines = c.outputs;
    EXPECT_EQ(textsOf(finding::rule::kOutputMuted, facts), c.mutedTexts);
    EXPECT_EQ(textsOf(finding::rule::kOutputSilent, facts), c.atZeroTexts);
  }
}

TEST(FindingRules, WaveSourceMutedOrAtZero) {
  RunFacts facts;
  facts.mixerName = "SB Live";
  // One muted line, one at 0 and one in order, so each of the two rules has exactly one line to
  // report and two to pass over.
  facts.playbackLines = {mixerLine("PCM", true, false, "Master"),
                         mixerLine("Wave", false, true, "Speakers"),
                         mixerLine("PCM 2", false, false, "Master")};
  // Written out in full to pin the wording and the order of the values: line, destination, mixer.
  // The check of the other rule below reuses that order with textFor.
  EXPECT_EQ(
      textsOf(finding::rule::kWaveMuted, facts),
      std::vector<std::string>{"The playback line 'PCM' of 'Master' on 'SB Live' is muted, so "
                               "the sound of programs is not heard. Unmute it in your "
                               "computer's sound settings."});
  EXPECT_EQ(textsOf(finding::rule::kWaveSilent, facts),
            std::vector<std::string>{
                textFor(finding::rule::kWaveSilent, {"Wave", "Speakers", "SB Live"})});
  // Where a sound server or Windows' endpoints tell the levels, the mixer is that device seen
  // through a plug-in (or a mixer whose values Wine never fills): its lines are not looked at.
  SoundDevice sink;
  sink.name = "Speakers";
  // The playback lines stay as they were; adding a survey with one device is all that silences
  // both rules.
  facts.sound.emplace().devices.push_back(sink);
  EXPECT_TRUE(textsOf(finding::rule::kWaveMuted, facts).empty());
  EXPECT_TRUE(textsOf(finding::rule::kWaveSilent, facts).empty());
}

TEST(FindingRules, SoundCardNamedInSettingsButMissing) {
  auto missing = [](std::string name) {
    return "Quellar II is set to use the sound card '" + name +
           "', which this computer does not seem to have. If it is a USB interface, check that it "
           "is plugged in and switched on; otherwise choose one of this computer's sound devices "
           "in Quellar II's settings.";
  };
  // Returns a function that runs later, inside runCases, so both arguments are captured by copy.
  // It always sets the device list, even to an empty one, which is why the "devices not asked" row
  // needs its own lambda.
  auto with = [](std::optional<std::string> stored, std::vector<std::string> devices) {
    return [stored, devices](RunFacts& f) {
      f.soundCardName = stored;
      f.soundDeviceNames = devices;
    };
  };
  // Names are compared after trimming blanks at both ends of both sides, so "  SB Live " matches
  // "SB Live   ". Case and inner blanks still count. A name that is nothing but blanks is treated
  // like no card at all.
  runCases(finding::rule::kSoundCardMissing,
           {
               {"named exactly", with("SB Live", {"Speakers", "SB Live"}), {}},
               {"blanks at the ends differ", with("  SB Live ", {"SB Live   "}), {}},
               {"case differs", with("SB LIVE", {"SB Live"}), {missing("SB LIVE")}},
               {"a blank inside differs", with("SB  Live", {"SB Live"}), {missing("SB  Live")}},
               {"no such device", with("Old Card", {"Speakers"}), {missing("Old Card")}},
               {"no device at all", with("Old Card", {}), {missing("Old Card")}},
               {"no card set", with(std::nullopt, {"Speakers"}), {}},
               {"a name of blanks", with("   ", {"Speakers"}), {}},
               {"devices not asked", [](RunFacts& f) { f.soundCardName = "Old Card"; }, {}},
           });
}

TEST(FindingRules, NeitherReleaseHasSettings) {
  const std::string text(finding::textOfRule(finding::rule::kNoQuellarSettings));
  // Each flag has three states: stored, not stored, or not read. The rule speaks only when both
  // are known to be false.
  auto stored = [](std::optional<bool> two, std::optional<bool> one) {
    return [two, one](RunFacts& f) {
      f.releaseIIStored = two;
      f.release1Stored = one;
    };
  };
  runCases(finding::rule::kNoQuellarSettings,
           {
               {"neither", stored(false, false), {text}},
               {"release II only", stored(true, false), {}},
               {"release 1.x only", stored(false, true), {}},
               {"the store was not read", stored(std::nullopt, std::nullopt), {}},
           });
}

TEST(FindingRules, LowDriveSpace) {
  // The two flags mark the system drive and the report's drive; a drive with neither is ignored,
  // even with 0 bytes free.
  auto drive = [](std::uint64_t total, std::uint64_t free, bool system, bool report,
                  std::string place = "C:") {
    return [=](RunFacts& f) { f.drives.push_back({place, total, free, system, report}); };
  };
  auto low = [](std::string place, std::string mib, std::string percent) {
    return "The drive '" + place + "' has only " + mib + " MiB free (" + percent +
           " % of it). Programs may fail to save files; free some space on it.";
  };
  const std::uint64_t big = 100 * kGiB;
  // A drive is low when under 5 % or under 1 GiB is free, and both limits are exclusive. MiB are
  // cut down while percents are rounded: 5 GiB less one byte gives 5119 MiB, yet 4.99… % reads as
  // 5. The 10 % row works out exactly, since 10 * (kGiB - 1) is 10 * kGiB - 10. In the last row a
  // tenth of the largest 64-bit value is free, so a check that multiplied the free bytes by 20 or
  // 100 would wrap around.
  runCases(finding::rule::kLowDriveSpace,
           {
               {"exactly 5 % of a large drive", drive(big, 5 * kGiB, true, false), {}},
               {"just under 5 %", drive(big, 5 * kGiB - 1, true, false), {low("C:", "5119", "5")}},
               {"exactly 1 GiB on a small drive", drive(10 * kGiB, kGiB, true, false), {}},
               {"just under 1 GiB, 10 % free",
                drive(10 * kGiB - 10, kGiB - 1, true, false),
                {low("C:", "1023", "10")}},
               {"the report's drive, 0.5 % shown as 0 % (a half goes to the even one)",
                drive(big, kGiB / 2, false, true, "/home"),
                {low("/home", "512", "0")}},
               {"4.9 % is shown as 5 %, 0.4 % as 0 %",
                [](RunFacts& f) {
                  f.drives.push_back({"/a", 1000 * kGiB, 49 * kGiB, true, false});
                  // Four tenths of a GiB is 409.6 MiB, shown as 409. With two low drives, the
                  // findings come in the order of the drives.
                  f.drives.push_back({"/b", 1000 * kGiB, 4 * kGiB / 10, true, false});
                },
                {low("/a", "50176", "5"), low("/b", "409", "0")}},
               {"another drive is not looked at", drive(big, 0, false, false, "D:"), {}},
               {"a drive of no size", drive(0, 0, true, true), {}},
               {"a drive larger than any multiplication",
                drive(std::numeric_limits<std::uint64_t>::max(),
                      std::numeric_limits<std::uint64_t>::max() / 10, true, false),
                {}},
           });
}

TEST(FindingRules, LowMemory) {
  auto memory = [](std::optional<std::uint64_t> total, std::optional<std::uint64_t> free) {
    return [=](RunFacts& f) {
      f.totalMemoryBytes = total;
      f.freeMemoryBytes = free;
    };
  };
  // The percent is passed as text because it is the rounded figure, not the one compared with the
  // limit: a byte under 5 % is low but still reads "5".
  auto low = [](std::string percent) {
    return "Only " + percent +
           " % of the physical memory is free. Programs may run slowly or fail; close the "
           "programs you do not need.";
  };
  // 36 of 1000 bytes is 3.6 %, shown as 4. Zero free bytes of a known total is a finding, while a
  // total of zero gives no share to work out and stays silent.
  runCases(finding::rule::kLowMemory,
           {
               {"exactly 5 %", memory(100 * kGiB, 5 * kGiB), {}},
               {"just under 5 %", memory(100 * kGiB, 5 * kGiB - 1), {low("5")}},
               {"3.6 % rounds up", memory(1000, 36), {low("4")}},
               {"none free", memory(8 * kGiB, 0), {low("0")}},
               {"plenty", memory(8 * kGiB, 4 * kGiB), {}},
               {"no total", memory(0, 0), {}},
               {"not read", memory(std::nullopt, std::nullopt), {}},
           });
}

TEST(FindingRules, Network) {
  const std::string noPublic(finding::textOfRule(finding::rule::kNoPublicAddress));
  const std::string noLan(finding::textOfRule(finding::rule::kNoLanAddress));
  struct NetworkCase {
    const char* name;
    std::optional<bool> fetched;
    std::optional<bool> lan;
    std::vector<std::string> publicTexts;
    std::vector<std::string> lanTexts;
  };
  // The two facts are judged separately: a failed page with a working LAN gives the public-address
  // finding alone.
  const NetworkCase cases[] = {
      {"both found", true, true, {}, {}},
      {"offline", false, false, {noPublic}, {noLan}},
      {"the page failed, the LAN is there", false, true, {noPublic}, {}},
      {"not asked", std::nullopt, std::nullopt, {}, {}},
  };
  for (const NetworkCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunFacts facts;
    facts.publicAddressFetched = c.fetched;
    facts.lanAddressFound = c.lan;
    EXPECT_EQ(textsOf(finding::rule::kNoPublicAddress, facts), c.publicTexts);
    EXPECT_EQ(textsOf(finding::rule::kNoLanAddress, facts), c.lanTexts);
  }
}

TEST(FindingRules, FewColours) {
  auto bits = [](std::optional<std::uint32_t> value) {
    return [value](RunFacts& f) { f.bitsPerPixel = value; };
  };
  auto few = [](std::string colours) {
    return "The screen shows only " + colours +
           " colours. Pictures may look wrong; choose 16-bit colour or more in the display "
           "settings.";
  };
  // The number of colours is two to the power of the bits, so 8 gives 256 and 4 gives 16. Zero
  // bits counts as unknown, not as a screen of one colour.
  runCases(finding::rule::kFewColours, {
                                           {"256 colours", bits(8), {few("256")}},
                                           {"16 colours", bits(4), {few("16")}},
                                           {"high colour", bits(16), {}},
                                           {"true colour", bits(32), {}},
                                           {"a display that did not say", bits(0), {}},
                                           {"no display", bits(std::nullopt), {}},
                                       });
}

TEST(FindingRules, MachineValuesAreShownThroughTheGuardAndNumbersAreNot) {
  RunFacts facts;
  facts.soundCardName = "Card\twith tab";
  // An empty list makes two rules speak: no device at all, and the named card missing.
  facts.soundDeviceNames.emplace();
  facts.drives.push_back({"/home/jane", 100 * kGiB, kGiB / 4, false, true});
  std::vector<std::string> shown;
  // The guard records each value it is given and wraps it in angle brackets, so the test sees both
  // what was passed and that its result, not the raw value, ends up in the text.
  std::vector<Finding> findings = evaluateFindings(facts, [&](std::string_view value) {
    shown.emplace_back(value);
    return std::string("<") + std::string(value) + ">";
  });
  // Just the card's name and the drive's place went through, once each and in the order of the
  // findings; the MiB and percent figures did not.
  EXPECT_EQ(shown, (std::vector<std::string>{"Card\twith tab", "/home/jane"}));
  // ASSERT stops the test here if the count is off, so the indexes below stay in range. Index 0 is
  // the missing-device finding, which has no values.
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_NE(findings[1].text.find("'<Card\twith tab>'"), std::string::npos);
  // A quarter GiB is 256 MiB, and 0.25 % of 100 GiB rounds to 0.
  EXPECT_NE(findings[2].text.find("'</home/jane>' has only 256 MiB free (0 %"), std::string::npos);
}

TEST(FindingRules, ProblemsComeFirstThenWarningsThenNotes) {
  RunFacts facts;
  // The three facts are chosen to give one finding of each level.
  facts.publicAddressFetched = false;
  facts.lanAddressFound = false;
  facts.soundDeviceNames.emplace();
  std::vector<Finding> findings = evaluateFindings(facts, {});
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].level, finding::Level::Problem);
  EXPECT_EQ(findings[1].level, finding::Level::Warning);
  EXPECT_EQ(findings[2].level, finding::Level::Note);
  // Checks the list itself, since the facts above reach just three rules. It relies on Level's
  // values ascending from Problem to Note; a new rule must be placed among those of its level.
  for (std::size_t i = 1; i < findingRules().size(); ++i) {
    EXPECT_LE(findingRules()[i - 1].level, findingRules()[i].level) << findingRules()[i].id;
  }
}

#ifdef PROFILER_DOCS_FOLDER
// The rules table of docs/report-json.md lists every rule with its level, in the rules' order, and
// no other: a rule added, dropped or moved in the code shows here.
TEST(FindingRules, TheDocumentedTableIsTheRulesList) {
  // PROFILER_DOCS_FOLDER has to be a string; the test is built only where it is defined.
  std::ifstream docs(std::string(PROFILER_DOCS_FOLDER) + "/report-json.md");
  ASSERT_TRUE(docs) << "docs/report-json.md cannot be read";
  std::vector<std::string> documented;
  for (std::string line; std::getline(docs, line);) {
    // | `sound.no-device` | Problem | when |
    if (!line.starts_with("| `")) continue;
    // The search starts at 3, just past the opening "| `". In the sample row the id ends at 18,
    // the next "| " is at 20 and the " |" after the level at 29, so the level is the 7 characters
    // from 22: "Problem".
    const std::size_t idEnd = line.find('`', 3);
    const std::size_t levelStart = line.find("| ", idEnd);
    const std::size_t levelEnd = line.find(" |", levelStart + 2);
    if (idEnd == std::string::npos || levelEnd == std::string::npos) continue;
    const std::string id = line.substr(3, idEnd - 3);
    if (id.find('.') == std::string::npos) continue;  // a table of another kind
    documented.push_back(id + " " + line.substr(levelStart + 2, levelEnd - levelStart - 2));
  }
  std::vector<std::string> coded;
  for (const FindingRule& rule : findingRules()) {
    coded.push_back(std::string(rule.id) + " " + std::string(finding::levelWord(rule.level)));
  }
  // Compared as ordered lists, so a row in the wrong place fails just as a missing one does.
  EXPECT_EQ(documented, coded);
}
#endif

TEST(FindingRules, EveryRuleHasAText) {
  for (const FindingRule& rule : findingRules()) {
    // Rules and texts are joined by id alone, so a rule added without a text is caught here, with
    // its id in the message.
    EXPECT_FALSE(finding::textOfRule(rule.id).empty()) << rule.id;
  }
}

}  // namespace
}  // namespace profiler
