#pragma once
// The Core Audio endpoints: every playback and recording device the sound settings list, in any
// state, with the default of each flow, and the mute, channel volumes and format of the active
// ones. COM must be entered on the calling thread.

#include <vector>

#include "common/expected.h"
#include "platform/sound_system/sound_system.h"

namespace profiler::win32 {

/// The endpoints; a failure when the device enumerator cannot be had or listed (no Core Audio).
Expected<std::vector<SoundDevice>> audioEndpoints();

}  // namespace profiler::win32
