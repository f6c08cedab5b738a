#pragma once
// Playing a sound through ALSA where no sound server runs: on its "default" device, or on a card
// the survey named ("hw:1", played through "plughw:1" so that its own format need not match).

#include <string>

#include "common/expected.h"
#include "platform/linux/alsa_library.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

/// The ALSA device a survey's output id is played on: "default" for none, "plughw:N" for "hw:N".
std::string alsaPlaybackDevice(const std::string& id);

/// Plays `sound` whole on that device and returns once it has played; a device another program
/// holds is said to be busy at once, not waited for.
Status alsaPlay(const AlsaLibrary& alsa, const std::string& id, const PcmSound& sound);

}  // namespace profiler
