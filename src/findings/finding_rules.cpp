/*
 * Turns the facts of a run into a list of findings. Each rule's check returns one inner list of
 * values per finding it makes, so an empty outer list means the rule did not fire, and one empty
 * inner list means a finding whose text takes no values. evaluateFindings walks the rule table in
 * order, passes the machine's own names through the caller's display function, and fills the
 * rule's text with the results. The checks read only the facts they are given and keep no state.
 */
#include "findings/finding_rules.h"

#include <algorithm>
#include <limits>

#include "common/number_format.h"
#include "common/text_trim.h"

namespace profiler {
namespace {

using finding::Level;
using Values = std::vector<std::vector<FindingValue>>;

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

std::uint64_t wholePercent(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return 0;
  // The product is taken in floating point because part * 100 could overflow 64 bits. The cast
  // drops the fraction, so 49 of 1000 shows as 4.
  return static_cast<std::uint64_t>(static_cast<long double>(part) * 100 / whole);
}

Values noSoundDevice(const RunFacts& facts) {
  // An unset list means the devices were not learned, which is different from a list known to be
  // empty; only the latter is a finding.
  if (facts.soundDeviceNames && facts.soundDeviceNames->empty()) return {{}};
  return {};
}

// Makes one finding per line that meets the condition, in the mixer's order. With a destination,
// the values are the line's name first and its destination second.
Values linesWhere(const std::vector<MixerLineFacts>& lines, bool (*holds)(const MixerLineFacts&),
                  bool withDestination) {
  Values found;
  for (const MixerLineFacts& line : lines) {
    if (!holds(line)) continue;
    if (withDestination) {
      found.push_back({machine(line.name), machine(line.destination)});
    } else {
      found.push_back({machine(line.name)});
    }
  }
  return found;
}

bool isMuted(const MixerLineFacts& line) { return line.muted.value_or(false); }
// A muted line says so already: at 0 is worth saying only of a line that is not muted.
bool isSilent(const MixerLineFacts& line) {
  return !isMuted(line) && line.volumeAtZero.value_or(false);
}

Values outputMuted(const RunFacts& facts) { return linesWhere(facts.outputLines, isMuted, false); }
Values outputSilent(const RunFacts& facts) {
  return linesWhere(facts.outputLines, isSilent, false);
}
Values waveMuted(const RunFacts& facts) { return linesWhere(facts.playbackLines, isMuted, true); }
Values waveSilent(const RunFacts& facts) { return linesWhere(facts.playbackLines, isSilent, true); }

// Quellar II finds its card by the name as stored; blanks at the ends are how the stored text and
// a driver's padded name differ harmlessly, a letter's case is not.
Values soundCardMissing(const RunFacts& facts) {
  if (!facts.soundCardName || !facts.soundDeviceNames) return {};
  const std::string wanted = trimBlanks(*facts.soundCardName);
  // A stored name of blanks alone names no card, so there is nothing to miss.
  if (wanted.empty()) return {};
  const auto& names = *facts.soundDeviceNames;
  const bool present = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return trimBlanks(name) == wanted;
  });
  if (present) return {};
  return {{machine(wanted)}};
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

// Nothing sorts the findings later, so a row's place here decides where its findings appear.
constexpr FindingRule kRules[] = {
    {finding::rule::kNoSoundDevice, Level::Problem, noSoundDevice},
    {finding::rule::kOutputMuted, Level::Problem, outputMuted},
    {finding::rule::kOutputSilent, Level::Problem, outputSilent},
    {finding::rule::kWaveMuted, Level::Problem, waveMuted},
    {finding::rule::kWaveSilent, Level::Problem, waveSilent},
    {finding::rule::kSoundCardMissing, Level::Problem, soundCardMissing},
    {finding::rule::kLowDriveSpace, Level::Warning, lowDriveSpace},
    {finding::rule::kLowMemory, Level::Warning, lowMemory},
    {finding::rule::kNoLanAddress, Level::Warning, noLanAddress},
    {finding::rule::kFewColours, Level::Warning, fewColours},
    {finding::rule::kNoQuellarSettings, Level::Note, noQuellarSettings},
    {finding::rule::kNoPublicAddress, Level::Note, noPublicAddress},
};

}  // namespace

std::span<const FindingRule> findingRules() { return kRules; }

std::vector<Finding> evaluateFindings(const RunFacts& facts, const ShowMachineValue& show) {
  std::vector<Finding> findings;
  for (const FindingRule& rule : kRules) {
    for (const std::vector<FindingValue>& values : rule.check(facts)) {
      std::vector<std::string> shown;
      shown.reserve(values.size());
      for (const FindingValue& value : values) {
        // Numbers computed here skip the display function; without one, the machine's text goes in
        // as it is.
        shown.push_back(value.fromMachine && show ? show(value.text) : value.text);
      }
      findings.push_back(
          {rule.level, rule.id, finding::fillText(finding::textOfRule(rule.id), shown)});
    }
  }
  return findings;
}

}  // namespace profiler
