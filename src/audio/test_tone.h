#pragma once
// The test sound: a soft chime of about a second, faded in and out so that it does not click,
// at a moderate level, the same on every system.

#include <cstdint>

#include "platform/sound_system/sound_system.h"

namespace profiler {

inline constexpr double kTestToneHertz = 880;
inline constexpr double kTestToneSeconds = 1.0;
/// The peak level as a share of full scale (about -12 dBFS): heard clearly, never loud.
inline constexpr double kTestTonePeak = 0.25;

/// The chime as stereo 16-bit samples at `rate` frames a second.
PcmSound testTone(std::uint32_t rate = 48000);

}  // namespace profiler
