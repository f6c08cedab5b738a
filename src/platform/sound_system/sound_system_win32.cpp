#include "platform/sound_system/sound_system_win32.h"

namespace profiler {

SoundSurvey Win32SoundSystem::survey() { return {}; }

}  // namespace profiler
