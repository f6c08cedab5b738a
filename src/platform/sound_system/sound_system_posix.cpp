#include "platform/sound_system/sound_system_posix.h"

namespace profiler {

SoundSurvey PosixSoundSystem::survey() { return {}; }

}  // namespace profiler
