#pragma once
// Making the planned sound fixes, then reading the devices again: a change counts as made only
// when the device shows it.

#include <vector>

#include "findings/sound_fixes.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

struct SoundFixRun {
  std::vector<SoundFixDone> done;
  SoundSurvey after;  ///< the sound system's view once the changes were made
};

SoundFixRun makeSoundFixes(SoundSystem& sound, const std::vector<SoundFix>& plan);

}  // namespace profiler
