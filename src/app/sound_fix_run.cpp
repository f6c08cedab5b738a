/*
 * Carries out a plan of sound fixes in two passes. The first asks the sound system for each change
 * and records the level before it and any refusal; the second surveys the devices once and judges
 * each change by what the device then shows. Entry i of the result belongs to entry i of the plan,
 * so the first pass must add one entry for every fix, refused ones included.
 */
#include "app/sound_fix_run.h"

#include <algorithm>
#include <cmath>

namespace profiler {
namespace {

const SoundDevice* sameDevice(const SoundSurvey& survey, const SoundDevice& device) {
  for (const SoundDevice& seen : survey.devices) {
    if (seen.layer == device.layer && seen.flow == device.flow && seen.id == device.id) {
      return &seen;
    }
  }
  return nullptr;
}

// Channels can differ, so the highest one stands for the device: 40 and 55 give 55. Unknown or
// empty levels give 0.
double loudest(const std::optional<std::vector<double>>& levels) {
  if (!levels || levels->empty()) return 0;
  return *std::max_element(levels->begin(), levels->end());
}

// Whether the device read again has the levels asked for, within what the system rounds them to.
bool hasLevels(const SoundDevice& device, const std::vector<double>& wanted) {
  if (!device.channelPercent || device.channelPercent->size() != wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // With 50 asked for, 49 or 51 read back still counts, 48.5 does not.
    if (std::abs((*device.channelPercent)[i] - wanted[i]) > 1.0) return false;
  }
  return true;
}

}  // namespace

SoundFixRun makeSoundFixes(SoundSystem& sound, const std::vector<SoundFix>& plan) {
  SoundFixRun run;
  for (const SoundFix& fix : plan) {
    SoundFixDone done;
    done.device = fix.device.name;
    done.mends = std::string(fix.mends);
    done.kind = fix.kind;
    done.fromPercent = loudest(fix.device.channelPercent);
    const Status changed = fix.kind == SoundFixDone::Kind::Unmuted
                               ? sound.setMuted(fix.device, false)
                               : sound.setChannelPercent(fix.device, fix.levels);
    if (!changed) done.reason = changed.error().message;
    run.done.push_back(std::move(done));
  }
  if (plan.empty()) return run;
  run.after = sound.survey();
  for (std::size_t i = 0; i < plan.size(); ++i) {
    SoundFixDone& done = run.done[i];
    // A refused change keeps the system's own message and is not judged by the survey.
    if (!done.reason.empty()) continue;
    const SoundDevice* now = sameDevice(run.after, plan[i].device);
    if (!now) {
      done.reason = "it is no longer there";
    } else if (plan[i].kind == SoundFixDone::Kind::Unmuted) {
      done.done = now->muted == false;
    } else {
      done.done = hasLevels(*now, plan[i].levels);
      done.toPercent = loudest(now->channelPercent);
    }
    if (!done.done && done.reason.empty()) done.reason = "the system kept its setting";
  }
  return run;
}

}  // namespace profiler
