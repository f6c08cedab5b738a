#include "findings/sound_fixes.h"

#include <algorithm>
#include <string>

#include "common/number_format.h"
#include "findings/sound_rules.h"
#include "report/finding_texts.h"

namespace profiler {
namespace {

double loudest(const std::vector<double>& levels) {
  return levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
}

bool shownAtZero(double percent) { return sound_rules::shownPercent(percent) == 0; }

// The fixes of one device: the mute first, then its levels.
void planDevice(const SoundDevice& device, std::string_view mutedRule, std::string_view zeroRule,
                std::string_view lowRule, std::string_view channelRule,
                std::vector<SoundFix>& plan) {
  if (device.muted.value_or(false))
    plan.push_back({device, mutedRule, SoundFixDone::Kind::Unmuted, {}});
  if (!device.channelPercent || device.channelPercent->empty()) return;
  const std::vector<double>& levels = *device.channelPercent;
  const double top = loudest(levels);
  const bool quiet = sound_rules::shownPercent(top) < sound_rules::kQuietPercent;
  if (shownAtZero(top) || (!lowRule.empty() && quiet)) {
    plan.push_back({device, shownAtZero(top) ? zeroRule : lowRule, SoundFixDone::Kind::Raised,
                    std::vector<double>(levels.size(), kSafeFixPercent)});
    return;
  }
  if (!channelRule.empty() && std::any_of(levels.begin(), levels.end(), shownAtZero)) {
    plan.push_back({device, channelRule, SoundFixDone::Kind::Balanced,
                    std::vector<double>(levels.size(), top)});
  }
}

}  // namespace

std::vector<SoundFix> planSoundFixes(const RunFacts& facts) {
  std::vector<SoundFix> plan;
  if (const SoundDevice* output = sound_rules::quellarOutput(facts)) {
    planDevice(*output, finding::rule::kDeviceMuted, finding::rule::kDeviceSilent,
               finding::rule::kDeviceLow, finding::rule::kChannelSilent, plan);
  }
  if (const SoundDevice* input = sound_rules::defaultInput(facts)) {
    planDevice(*input, finding::rule::kInputMuted, finding::rule::kInputSilent, {}, {}, plan);
  }
  return plan;
}

std::string fixMessage(const SoundFixDone& fix) {
  const std::string device = "'" + fix.device + "'";
  if (!fix.done) return device + " could not be changed: " + fix.reason + ".";
  switch (fix.kind) {
    case SoundFixDone::Kind::Unmuted:
      return device + " was muted; it is unmuted now.";
    case SoundFixDone::Kind::Raised:
      return device + " was at " + decimal(sound_rules::shownPercent(fix.fromPercent)) +
             " %; it is at " + decimal(sound_rules::shownPercent(fix.toPercent)) + " % now.";
    case SoundFixDone::Kind::Balanced:
      return device + " had a silent channel; both are at " +
             decimal(sound_rules::shownPercent(fix.toPercent)) + " % now.";
  }
  return device;
}

std::string fixPlanText(const SoundFix& fix) {
  const std::string device = "'" + fix.device.name + "'";
  const double level = fix.levels.empty() ? 0 : loudest(fix.levels);
  switch (fix.kind) {
    case SoundFixDone::Kind::Unmuted:
      return "Unmute " + device + ".";
    case SoundFixDone::Kind::Raised:
      return "Raise " + device + " to " + decimal(sound_rules::shownPercent(level)) + " %.";
    case SoundFixDone::Kind::Balanced:
      return "Set every channel of " + device + " to " + decimal(sound_rules::shownPercent(level)) +
             " %.";
  }
  return device;
}

}  // namespace profiler
