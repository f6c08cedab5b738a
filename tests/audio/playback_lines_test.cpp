/*
 * Checks what readPlaybackLines collects from a fake mixer, and the device names soundDeviceNames
 * returns. Mute and zero volume are optionals: a control that is missing, fails or is left
 * unwritten gives no value, which must stay distinct from false.
 */
#include "audio/playback_lines.h"

#include <gtest/gtest.h>

#include "audio/win_mixer_fixture.h"

namespace profiler {
namespace {

using namespace mixer_fixture;

TEST(PlaybackLines, TheFirstMixersPlayingDestinationsAndTheirWaveSources) {
  Fake fake;
  fake.devices[device_kind::kMixer] = {"Card"};
  Fake::Destination speakers{line("Speakers", 4, 2, {volume({0, 0}), mute(true)}), {}};
  // Only the 0x1008 source is expected back; the CD line, though muted and at zero, is left out.
  speakers.sources = {line("Wave", 0x1008, 2, {volume({0, 300}), mute(false)}),
                      line("CD Audio", 0x1005, 2, {volume({0, 0}), mute(true)})};
  // Muted and at zero as well, but of type 7, so it must not appear among the outputs.
  Fake::Destination recording{line("Recording", 7, 2, {volume({0, 0}), mute(true)}), {}};
  Fake::Destination headphones{line("Headphones", 5, 1, {volume({0}, 0, 100)}), {}};
  fake.mixers = {{speakers, recording, headphones}};

  PlaybackLines lines = readPlaybackLines(fake);
  ASSERT_EQ(lines.outputs.size(), 2u);
  EXPECT_EQ(lines.outputs[0].name, "Speakers");
  EXPECT_EQ(lines.outputs[0].muted, true);
  EXPECT_EQ(lines.outputs[0].volumeAtZero, true);
  // No mute switch is no mute: unknown, never "muted".
  EXPECT_EQ(lines.outputs[1].name, "Headphones");
  EXPECT_EQ(lines.outputs[1].muted, std::nullopt);
  EXPECT_EQ(lines.outputs[1].volumeAtZero, true);
  ASSERT_EQ(lines.waveSources.size(), 1u);
  EXPECT_EQ(lines.waveSources[0].name, "Wave");
  EXPECT_EQ(lines.waveSources[0].destination, "Speakers");
  EXPECT_EQ(lines.waveSources[0].muted, false);
  // The raw values decide, not a rounded percentage: 300 of 65535 is under half a percent, yet not
  // zero.
  EXPECT_EQ(lines.waveSources[0].volumeAtZero, false);  // one channel is up
  EXPECT_TRUE(fake.openHandles.empty()) << "the mixer is closed again";
}

// When only the value queries fail, the output is still listed by name, but its real mute and zero
// volume are not reported.
TEST(PlaybackLines, NoMixerOrFailingQueriesGiveNothingToJudge) {
  Fake none;
  EXPECT_TRUE(readPlaybackLines(none).outputs.empty());

  Fake failing;
  failing.devices[device_kind::kMixer] = {"Card"};
  failing.mixers = {{Fake::Destination{line("Speakers", 4, 2, {volume({0, 0}), mute(true)}), {}}}};
  failing.failValues = true;
  PlaybackLines lines = readPlaybackLines(failing);
  ASSERT_EQ(lines.outputs.size(), 1u);
  EXPECT_EQ(lines.outputs[0].muted, std::nullopt);
  EXPECT_EQ(lines.outputs[0].volumeAtZero, std::nullopt);
}

// The same fixture that MixerListing shows as volume 0 and muted False gives no value here, while
// the master's written values are still read.
TEST(PlaybackLines, AValueTheDriverDidNotWriteIsUnknownNeverZero) {
  Fake fake;
  fake.devices[device_kind::kMixer] = {"Master Volume"};
  fake.mixers = {{wineMaster()}};
  PlaybackLines lines = readPlaybackLines(fake);
  ASSERT_EQ(lines.outputs.size(), 1u);
  EXPECT_EQ(lines.outputs[0].muted, false);
  EXPECT_EQ(lines.outputs[0].volumeAtZero, false);
  ASSERT_EQ(lines.waveSources.size(), 1u);
  EXPECT_EQ(lines.waveSources[0].muted, std::nullopt);
  EXPECT_EQ(lines.waveSources[0].volumeAtZero, std::nullopt);
}

TEST(SoundDeviceNames, WaveAndMixerDevicesUpToTheirNul) {
  Fake fake;
  // The explicit length of 13 keeps the NUL and the text after it; without it the string would end
  // at "Speakers".
  fake.devices[device_kind::kWaveOut] = {std::string("Speakers\0junk", 13)};
  fake.devices[device_kind::kWaveIn] = {"Microphone"};
  fake.devices[device_kind::kMixer] = {"Mixer"};
  fake.devices[device_kind::kMidiOut] = {"Synth"};
  // Names come as wave outputs, wave inputs, then mixers; the MIDI device is left out.
  EXPECT_EQ(soundDeviceNames(fake), (std::vector<std::string>{"Speakers", "Microphone", "Mixer"}));
}

}  // namespace
}  // namespace profiler
