// The test sound as a listener and a recorder meet it: its length, its level, its pitch, and ends
// that do not click.
#include "audio/test_tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace profiler {
namespace {

TEST(TestTone, IsAFadedChimeOfAboutASecondAtAModerateLevel) {
  for (std::uint32_t rate : {44100u, 48000u}) {
    SCOPED_TRACE(rate);
    const PcmSound tone = testTone(rate);
    ASSERT_EQ(tone.channels, 2u);
    ASSERT_EQ(tone.samples.size(), std::size_t{rate} * 2);
    int peak = 0;
    std::size_t upward = 0;  // zero crossings upward: the pitch
    for (std::size_t i = 0; i < tone.samples.size(); i += 2) {
      EXPECT_EQ(tone.samples[i], tone.samples[i + 1]);
      peak = std::max(peak, std::abs(static_cast<int>(tone.samples[i])));
      if (i >= 2 && tone.samples[i - 2] < 0 && tone.samples[i] >= 0) ++upward;
    }
    // About -12 dBFS at its peak: never near full scale, never faint.
    EXPECT_GT(peak, 32767 * 0.18);
    EXPECT_LT(peak, 32767 * 0.3);
    EXPECT_NEAR(static_cast<double>(upward), kTestToneHertz, kTestToneHertz * 0.02);
    // Faded in and out: the first and last milliseconds are near silence.
    const std::size_t ms = rate / 1000 * 2;
    for (std::size_t i = 0; i < ms; ++i) {
      EXPECT_LT(std::abs(static_cast<int>(tone.samples[i])), 200);
      EXPECT_LT(std::abs(static_cast<int>(tone.samples[tone.samples.size() - 1 - i])), 200);
    }
  }
}

}  // namespace
}  // namespace profiler
