#pragma once
// The Core Audio endpoints: every playback and recording device the sound settings list, in any
// state, with the default of each flow, and the mute, channel volumes and format of the active
// ones. COM must be entered on the calling thread.

#include <string>
#include <vector>

#include "common/expected.h"
#include "platform/sound_system/sound_system.h"

namespace profiler::win32 {

/// The endpoints; a failure when the device enumerator cannot be had or listed (no Core Audio).
Expected<std::vector<SoundDevice>> audioEndpoints();

/// The friendly name of the endpoint of that id; a failure when there is none.
Expected<std::string> endpointName(const std::string& id);
/// Mutes or unmutes the endpoint (IAudioEndpointVolume::SetMute).
Status setEndpointMuted(const std::string& id, bool muted);
/// Sets each channel's level in per cent (SetChannelVolumeLevelScalar); a system that does not
/// implement it (Wine answers E_NOTIMPL) is said to.
Status setEndpointChannelPercent(const std::string& id, const std::vector<double>& percent);

}  // namespace profiler::win32
