#include "findings/finding_rules.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "common/number_format.h"
#include "findings/sound_rules.h"

namespace profiler {
namespace {

using finding::Level;
using Values = FindingValues;

FindingValue machine(std::string_view text) { return {std::string(text), true}; }
FindingValue number(std::uint64_t value) { return {decimal(value), false}; }

// Whether `part` is below kLowFreePercent of `whole`: exact in whole numbers, and a part too large
// to multiply is far above it.
bool belowLowPercent(std::uint64_t part, std::uint64_t whole) {
  // The percentage must divide 100 evenly, so that the test becomes a whole factor: 5 percent
  // gives 20.
  static_assert(100 % kLowFreePercent == 0);
  constexpr std::uint64_t kParts = 100 / kLowFreePercent;
  if (part > std::numeric_limits<std::uint64_t>::max() / kParts) return false;
  // Strictly below: 4 of 100 gives 80 < 100 and is low, while 5 of 100 gives 100 < 100 and is not.
  return part * kParts < whole;
}

// The nearest whole per cent, a half to the even one: 4.9 % is shown as 5 %, never cut to 4.
std::uint64_t wholePercent(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return 0;
  return sound_rules::shownPercent(
      static_cast<double>(static_cast<long double>(part) * 100 / whole));
}

Values noQuellarSettings(const RunFacts& facts) {
  // An unset optional does not equal false, so both releases must be known to be absent; one
  // unknown is enough to keep the rule quiet.
  if (facts.releaseIIStored == false && facts.release1Stored == false) return {{}};
  return {};
}

Values lowDriveSpace(const RunFacts& facts) {
  Values found;
  for (const DriveFacts& drive : facts.drives) {
    if (!drive.holdsSystem && !drive.holdsReport) continue;
    // A size of 0 would otherwise fire on the free-bytes limit and report 0 percent.
    if (drive.totalBytes == 0) continue;
    // Either limit is enough. A 1 TiB drive with 30 GiB free passes the 1 GiB limit but is listed,
    // as 30 * 20 = 600 is below 1024; a 10 GiB drive with 900 MiB free is above 5 percent but is
    // listed for being under 1 GiB.
    if (drive.freeBytes >= kLowFreeDriveBytes &&
        !belowLowPercent(drive.freeBytes, drive.totalBytes))
      continue;
    // The shift by 20 turns bytes into whole MiB, rounded down.
    found.push_back({machine(drive.place), number(drive.freeBytes >> 20),
                     number(wholePercent(drive.freeBytes, drive.totalBytes))});
  }
  return found;
}

Values lowMemory(const RunFacts& facts) {
  if (!facts.totalMemoryBytes || !facts.freeMemoryBytes || *facts.totalMemoryBytes == 0) return {};
  if (!belowLowPercent(*facts.freeMemoryBytes, *facts.totalMemoryBytes)) return {};
  return {{number(wholePercent(*facts.freeMemoryBytes, *facts.totalMemoryBytes))}};
}

Values noPublicAddress(const RunFacts& facts) {
  if (facts.publicAddressFetched == false) return {{}};
  return {};
}

Values noLanAddress(const RunFacts& facts) {
  if (facts.lanAddressFound == false) return {{}};
  return {};
}

Values fewColours(const RunFacts& facts) {
  // 0 bits is a display that did not say.
  if (!facts.bitsPerPixel || *facts.bitsPerPixel == 0 || *facts.bitsPerPixel > kMostPaletteBits)
    return {};
  // The check above keeps the shift between 1 and 8 bits, so the count runs from 2 to 256 colours.
  return {{number(std::uint64_t{1} << *facts.bitsPerPixel)}};
}

constexpr FindingRule kRules[] = {
    // What the user heard of the test sound is the surest word on whether sound plays.
    {finding::rule::kTestSoundFailed, Level::Problem, sound_rules::testSoundFailed},
    {finding::rule::kTestSoundNotHeard, Level::Problem, sound_rules::testSoundNotHeard},
    // What plays the sound first: a server or service that is down explains every sound finding.
    {finding::rule::kServerDown, Level::Problem, sound_rules::serverDown},
    {finding::rule::kServiceStopped, Level::Problem, sound_rules::serviceStopped},
    {finding::rule::kDevicesDenied, Level::Problem, sound_rules::devicesDenied},
    {finding::rule::kNoSoundDevice, Level::Problem, sound_rules::noSoundDevice},
    {finding::rule::kDriverProblem, Level::Problem, sound_rules::driverProblems},
    {finding::rule::kSoundCardMissing, Level::Problem, sound_rules::soundCardMissing},
    {finding::rule::kDeviceUnplugged, Level::Problem, sound_rules::deviceUnplugged},
    {finding::rule::kDeviceDisabled, Level::Problem, sound_rules::deviceDisabled},
    {finding::rule::kDeviceMuted, Level::Problem, sound_rules::deviceMuted},
    {finding::rule::kDeviceSilent, Level::Problem, sound_rules::deviceSilent},
    {finding::rule::kChannelSilent, Level::Problem, sound_rules::channelSilent},
    {finding::rule::kOutputMuted, Level::Problem, sound_rules::outputMuted},
    {finding::rule::kOutputSilent, Level::Problem, sound_rules::outputSilent},
    {finding::rule::kWaveMuted, Level::Problem, sound_rules::waveMuted},
    {finding::rule::kWaveSilent, Level::Problem, sound_rules::waveSilent},
    {finding::rule::kDeviceLow, Level::Warning, sound_rules::deviceLow},
    {finding::rule::kInputMuted, Level::Warning, sound_rules::inputMuted},
    {finding::rule::kInputSilent, Level::Warning, sound_rules::inputSilent},
    {finding::rule::kDeviceBusy, Level::Warning, sound_rules::deviceBusy},
    {finding::rule::kLowDriveSpace, Level::Warning, lowDriveSpace},
    {finding::rule::kLowMemory, Level::Warning, lowMemory},
    {finding::rule::kNoLanAddress, Level::Warning, noLanAddress},
    {finding::rule::kFewColours, Level::Warning, fewColours},
    {finding::rule::kTestSoundHeard, Level::Note, sound_rules::testSoundHeard},
    {finding::rule::kTestSoundUnconfirmed, Level::Note, sound_rules::testSoundUnconfirmed},
    {finding::rule::kNotDefaultOutput, Level::Note, sound_rules::notDefaultOutput},
    {finding::rule::kSampleRate, Level::Note, sound_rules::sampleRate},
    {finding::rule::kNoQuellarSettings, Level::Note, noQuellarSettings},
    {finding::rule::kNoPublicAddress, Level::Note, noPublicAddress},
};

}  // namespace

std::span<const FindingRule> findingRules() { return kRules; }

namespace {

// A finding of the rule: its whole text for the report, and the first sentence the window lists.
Finding madeFinding(Level level, std::string_view rule, std::span<const std::string> values) {
  const std::string_view pattern = finding::textOfRule(rule);
  return {level, rule, finding::fillText(pattern, values),
          finding::fillText(finding::firstSentence(pattern), values)};
}

// A change made to mend a finding, as its line: done as read back, or why not.
Finding fixFinding(const SoundFixDone& fix, const ShowMachineValue& show) {
  const std::string device = show ? show(fix.device) : fix.device;
  std::string_view rule = finding::rule::kFixFailed;
  std::vector<std::string> values{device};
  if (!fix.done) {
    values.push_back(show ? show(fix.reason) : fix.reason);
  } else if (fix.kind == SoundFixDone::Kind::Unmuted) {
    rule = finding::rule::kFixedUnmuted;
  } else if (fix.kind == SoundFixDone::Kind::Raised) {
    rule = finding::rule::kFixedRaised;
    values.push_back(decimal(sound_rules::shownPercent(fix.fromPercent)));
    values.push_back(decimal(sound_rules::shownPercent(fix.toPercent)));
  } else {
    rule = finding::rule::kFixedBalanced;
    values.push_back(decimal(sound_rules::shownPercent(fix.toPercent)));
  }
  return madeFinding(Level::Note, rule, values);
}

}  // namespace

std::vector<Finding> evaluateFindings(const RunFacts& facts, const ShowMachineValue& show) {
  std::vector<Finding> findings;
  for (const FindingRule& rule : kRules) {
    for (const std::vector<FindingValue>& values : rule.check(facts)) {
      std::vector<std::string> shown;
      shown.reserve(values.size());
      for (const FindingValue& value : values) {
        shown.push_back(value.fromMachine && show ? show(value.text) : value.text);
      }
      findings.push_back(madeFinding(rule.level, rule.id, shown));
    }
    // What was changed to mend the rule's findings follows them: the report keeps what was found.
    for (const SoundFixDone& fix : facts.fixes) {
      if (fix.mends == rule.id) findings.push_back(fixFinding(fix, show));
    }
  }
  return findings;
}

}  // namespace profiler
