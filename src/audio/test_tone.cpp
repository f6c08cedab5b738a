#include "audio/test_tone.h"

#include <cmath>
#include <numbers>

namespace profiler {
namespace {

// A tenth of a second in and out: long enough that the start and the end make no click.
constexpr double kFadeSeconds = 0.1;
// A little of the octave above makes a chime rather than a bare beep.
constexpr double kOvertoneShare = 0.2;

}  // namespace

PcmSound testTone(std::uint32_t rate) {
  PcmSound sound;
  sound.rate = rate;
  sound.channels = 2;
  const auto frames = static_cast<std::size_t>(rate * kTestToneSeconds);
  const auto fadeFrames = static_cast<std::size_t>(rate * kFadeSeconds);
  sound.samples.reserve(frames * sound.channels);
  const double step = 2 * std::numbers::pi * kTestToneHertz / rate;
  for (std::size_t i = 0; i < frames; ++i) {
    // A raised cosine at each end; in between, the level decays gently as a struck chime does.
    double envelope = 1.0 - 0.4 * static_cast<double>(i) / static_cast<double>(frames);
    const std::size_t fromEnd = frames - 1 - i;
    if (i < fadeFrames) {
      envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fadeFrames);
    } else if (fromEnd < fadeFrames) {
      envelope *=
          0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(fromEnd) / fadeFrames);
    }
    const double phase = step * static_cast<double>(i);
    const double wave =
        (std::sin(phase) + kOvertoneShare * std::sin(2 * phase)) / (1 + kOvertoneShare);
    const auto sample =
        static_cast<std::int16_t>(std::lround(32767 * kTestTonePeak * envelope * wave));
    sound.samples.push_back(sample);
    sound.samples.push_back(sample);
  }
  return sound;
}

}  // namespace profiler
