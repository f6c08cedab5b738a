#pragma once
// Changing the sound server's devices and playing on them through libpulse, each within a bound:
// a sink's or source's mute and channel volumes set by name, and a sound played whole on a sink.

#include <chrono>
#include <string>
#include <vector>

#include "common/expected.h"
#include "platform/linux/pulse_library.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

/// Mutes or unmutes the sink (Playback) or source (Recording) of that name.
Status pulseSetMuted(const PulseLibrary& pulse, SoundFlow flow, const std::string& name, bool muted,
                     std::chrono::milliseconds bound);

/// Sets each channel of the sink or source to its level in per cent of PA_VOLUME_NORM; the
/// server refuses a count of channels its device does not have.
Status pulseSetChannelPercent(const PulseLibrary& pulse, SoundFlow flow, const std::string& name,
                              const std::vector<double>& percent, std::chrono::milliseconds bound);

/// Plays `sound` on the sink of that name (the server's default when empty) and returns once the
/// server has played it all, or `bound` has passed.
Status pulsePlay(const PulseLibrary& pulse, const std::string& sink, const PcmSound& sound,
                 std::chrono::milliseconds bound);

}  // namespace profiler
