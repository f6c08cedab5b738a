#pragma once
// Playing a sound through winmm's waveOut on the wave-output device of an endpoint: the one whose
// name the endpoint's begins with (waveOutGetDevCaps cuts a name to 31 characters), or the wave
// mapper (the default output) when none is named.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/expected.h"
#include "platform/sound_system/sound_system.h"

namespace profiler::win32 {

/// The index among `waveNames` of the device for the endpoint named `endpoint`: the same name,
/// else the first whose name is a cut-short start of it; unset when none is.
std::optional<std::uint32_t> matchingWaveOut(const std::string& endpoint,
                                             const std::vector<std::string>& waveNames);

/// Plays `sound` whole on the wave-output device for that endpoint name (empty: the wave mapper)
/// and returns once the driver has played it, or the sound's length and a margin have passed.
Status playOnWaveOut(const std::string& endpoint, const PcmSound& sound);

}  // namespace profiler::win32
