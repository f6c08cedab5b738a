/*
 * Exercises clsWinMixer against a fake multimedia layer: reading and writing volume, mute and
 * source selection, naming devices, and opening and closing. Line access needs a successful
 * DeviceOpen first; until then reads give fixed answers and writes are dropped. An access then
 * goes through a line query, a control lookup and a value transfer, and the step that fails
 * decides the answer. Tests change the fake's tables or failure flags and read its writes,
 * openHandles and closeCount, which it shares with the mixer by reference.
 */
#include "audio/win_mixer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "audio/win_mixer_fixture.h"

namespace profiler {
namespace {

using namespace mixer_fixture;

// Kinds are whole steps of 0x10000000; the device test below shows 1, -1 and 0x50000000 being
// refused.
constexpr std::int32_t kMixerKind = 0;
constexpr std::int32_t kWaveOutKind = 0x10000000;

/// One mixer: a speakers destination with volume and mute over two channels and 5 sources, and a
/// recording destination with its selector choosing item 4, i.e. source 0.
Fake oneMixer() {
  Fake fake;
  fake.devices[device_kind::kMixer] = {"Mixer A"};
  Fake::Destination speakers =
      destination(line("Speakers  ", 4, 2, {volume({32768, 65535}), mute(false)}), 5);
  Fake::Destination recording =
      destination(line("Recording", 7, 2, {selector({0, 0, 0, 0, 1})}), 5);
  fake.mixers.push_back({speakers, recording});
  return fake;
}

TEST(ClsWinMixer, AnswersTheNoMixerValuesWhileClosed) {
  Fake fake = oneMixer();
  clsWinMixer mixer(fake);
  EXPECT_EQ(mixer.DestinationCount(), -1);
  EXPECT_EQ(mixer.SourceCount(0), -1);
  EXPECT_EQ(mixer.DestinationName(0), "");
  EXPECT_EQ(mixer.SourceName(0, 0), "");
  EXPECT_EQ(mixer.DestinationChannels(0), -1);
  EXPECT_EQ(mixer.SourceChannels(0, 0), -1);
  EXPECT_EQ(mixer.DestinationType(0), -1);
  EXPECT_EQ(mixer.SourceType(0, 0), -1);
  // Channel 7 would throw std::out_of_range on an open mixer with a two-channel line.
  EXPECT_EQ(mixer.DestinationVolume(0, 7), -1);  // no channel check without a mixer
  EXPECT_EQ(mixer.SourceVolume(0, 0), -1);
  // Closed reads as not muted, whereas a failed query on an open mixer reads as muted.
  EXPECT_FALSE(mixer.DestinationMute(0));
  EXPECT_FALSE(mixer.SourceMute(0, 0));
  EXPECT_TRUE(mixer.SourceSelected(1, 0));
  // The additional last argument turns these calls from reads into writes.
  mixer.DestinationVolume(0, -1, 10);
  mixer.DestinationMute(0, true);
  mixer.SourceSelected(1, 2, true);
  EXPECT_TRUE(fake.writes.empty());
}

TEST(ClsWinMixer, AnswersTheFailureValuesOfFailingQueries) {
  struct Case {
    const char* name;
    bool failLines, failControls, failValues;
    std::int32_t count, channels, type, volume;
    std::string name0;
    bool muted, selected;
  };
  // A failed line query loses everything, even count and name. When the control lookup or the
  // value read fails, the line data stays valid and just the control-based answers fall back.
  // Selection differs between the two: true after a failed line query, false after a later
  // failure.
  const Case cases[] = {
      {"line query fails", true, false, false, -1, -1, -1, -1, "", true, true},
      {"control lookup fails", false, true, false, 2, 2, 4, -1, "Speakers", true, false},
      {"value read fails", false, false, true, 2, 2, 4, -1, "Speakers", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fake fake = oneMixer();
    clsWinMixer mixer(fake);
    ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
    // The flags are set after DeviceOpen so that opening succeeds and the queries alone fail.
    fake.failLines = c.failLines;
    fake.failControls = c.failControls;
    fake.failValues = c.failValues;
    EXPECT_EQ(mixer.DestinationCount(), c.count);
    EXPECT_EQ(mixer.DestinationChannels(0), c.channels);
    EXPECT_EQ(mixer.DestinationType(0), c.type);
    EXPECT_EQ(mixer.DestinationName(0), c.name0);
    EXPECT_EQ(mixer.DestinationVolume(0), c.volume);
    EXPECT_EQ(mixer.SourceVolume(0, 1, 0), c.volume);
    EXPECT_EQ(mixer.DestinationMute(0), c.muted);
    EXPECT_EQ(mixer.SourceSelected(1, 0), c.selected);
    // Writes stop at the failed step.
    mixer.DestinationVolume(0, -1, 10);
    mixer.DestinationMute(0, true);
    mixer.SourceSelected(1, 1, true);
    // The case of failing value reads is left out here: this test makes no statement on its
    // writes.
    if (c.failLines || c.failControls) {
      EXPECT_TRUE(fake.writes.empty());
    }
  }
}

TEST(ClsWinMixer, ALineWithoutControlsReadsMutedWithoutVolume) {
  Fake fake;
  fake.mixers.push_back({destination(line("Bare", 4, 2), 0)});
  clsWinMixer mixer(fake);
  ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
  EXPECT_EQ(mixer.DestinationVolume(0), -1);
  // A missing mute control gives the same answer as an unreadable one.
  EXPECT_TRUE(mixer.DestinationMute(0));
}

TEST(ClsWinMixer, ReadsVolumeAsRoundedPercentOfTheRange) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> values;
    std::int32_t minimum, maximum, channel, percent;
  };
  // The percentage is value / (maximum - minimum) * 100, rounded with halves to even. With bounds
  // 50 and 150 a value of 100 gives 100 / 100 * 100 = 100, and with 0 to 200 a value of 1 gives
  // 0.5, so 0, while 3 gives 1.5, so 2. Channel -1 takes the largest channel but starts from 0, so
  // {-30000, -1000} gives 0; a single channel can go negative. Equal bounds leave no range to
  // divide by and give -1.
  const Case cases[] = {
      {"half", {32768, 0}, 0, 65535, 0, 50},
      {"full", {65535, 0}, 0, 65535, 0, 100},
      {"second channel", {0, 655}, 0, 65535, 1, 1},
      {"all channels: the largest", {0, 65535}, 0, 65535, -1, 100},
      {"all channels at 0", {0, 0}, 0, 65535, -1, 0},
      {"maximum starts at 0", {-30000, -1000}, 0, 65535, -1, 0},
      {"negative channel percent", {-32768, 0}, 0, 65535, 0, -50},
      {"lower bound not subtracted", {100, 100}, 50, 150, 0, 100},
      {"half of 200 steps rounds to even", {1, 1}, 0, 200, 0, 0},
      {"three halves round to even", {3, 3}, 0, 200, 0, 2},
      {"equal bounds", {5, 5}, 10, 10, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fake fake;
    fake.mixers.push_back(
        {destination(line("Speakers", 4, 2, {volume(c.values, c.minimum, c.maximum)}), 0)});
    clsWinMixer mixer(fake);
    ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
    EXPECT_EQ(mixer.DestinationVolume(0, c.channel), c.percent);
  }
}

TEST(ClsWinMixer, WritesVolumeDividingAddingTheLowerBoundThenMultiplying) {
  struct Case {
    const char* name;
    std::int32_t minimum, maximum, channel, percent;
    std::vector<std::int32_t> stored;
  };
  // The stored value is (percent / 100 + minimum) * (maximum - minimum), rounded with halves to
  // even. For 50 percent in 1 to 11 that is (0.5 + 1) * 10 = 15; for 33 percent in 0 to 65535 it
  // is 21626.55, so 21627. Channel -1 sets both channels.
  const Case cases[] = {
      {"50 % rounds 32767.5 to even", 0, 65535, -1, 50, {32768, 32768}},
      {"1 %", 0, 65535, -1, 1, {655, 655}},
      {"33 %", 0, 65535, -1, 33, {21627, 21627}},
      {"one channel keeps the other", 0, 65535, 1, 100, {1000, 65535}},
      {"lower bound added before multiplying", 1, 11, 0, 50, {15, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fake fake;
    fake.mixers.push_back(
        {destination(line("Speakers", 4, 2, {volume({1000, 2000}, c.minimum, c.maximum)}), 0)});
    clsWinMixer mixer(fake);
    ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
    mixer.DestinationVolume(0, c.channel, c.percent);
    ASSERT_EQ(fake.writes.size(), 1u);
    // A write carries the values of both channels even when one changes, so the other's current
    // value has to be kept: 1000 stays beside the new 65535.
    EXPECT_EQ(fake.writes[0].first.channels, 2u);
    EXPECT_EQ(fake.writes[0].second, c.stored);
  }
}

// Matches the reading side, where equal bounds answer -1: without a range there is nothing to
// scale.
TEST(ClsWinMixer, EqualVolumeBoundsWriteNothing) {
  Fake fake;
  fake.mixers.push_back({destination(line("Speakers", 4, 2, {volume({3, 3}, 7, 7)}), 0)});
  clsWinMixer mixer(fake);
  ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
  mixer.DestinationVolume(0, -1, 50);
  EXPECT_TRUE(fake.writes.empty());
}

TEST(ClsWinMixer, RejectsAChannelTheLineLacks) {
  Fake fake = oneMixer();
  clsWinMixer mixer(fake);
  ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
  // The line has channels 0 and 1, and -1 means all of them, so these values lie just outside on
  // both sides and far beyond.
  for (std::int32_t channel : {2, -2, 1000}) {
    SCOPED_TRACE(channel);
    EXPECT_THROW(mixer.DestinationVolume(0, channel), std::out_of_range);
    EXPECT_THROW(mixer.SourceVolume(0, 0, channel, 50), std::out_of_range);
  }
  // The check comes before the write, so a rejected call leaves the device untouched.
  EXPECT_TRUE(fake.writes.empty());
}

TEST(ClsWinMixer, MapsSelectorItemsToSourcesInReverse) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> items;
    std::uint32_t type;
    std::vector<bool> selected;  ///< per source
  };
  // Source s is read from item count - 1 - s, so with 5 items source 0 is item 4 and source 4 is
  // item 0. An item counts as selected at exactly 1. A control whose type isn't recognised as a
  // selector is passed over, even with items at 1.
  const Case cases[] = {
      {"item 4 is source 0",
       {0, 0, 0, 0, 1},
       control_type::kMux,
       {true, false, false, false, false}},
      {"item 0 is source 4",
       {1, 0, 0, 0, 0},
       control_type::kMux,
       {false, false, false, false, true}},
      {"a value of 2 is not selected",
       {0, 0, 2, 0, 0},
       control_type::kMux,
       {false, false, false, false, false}},
      {"the multiple-select mixer counts",
       {0, 1, 0, 1, 0},
       control_type::kMixer,
       {false, true, false, true, false}},
      {"a type lacking a bit does not",
       {0, 1, 0, 1, 0},
       0x70010000,
       {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fake fake;
    fake.mixers.push_back(
        {destination(line("Recording", 7, 2, {mute(false), selector(c.items, c.type)}), 5)});
    clsWinMixer mixer(fake);
    ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
    for (int s = 0; s < 5; ++s) {
      SCOPED_TRACE(s);
      EXPECT_EQ(mixer.SourceSelected(0, s), c.selected[s]);
    }
    EXPECT_EQ(fake.lastRecordCount, 2u);  // as many records as the line has controls
  }
}

TEST(ClsWinMixer, ADestinationWithoutSelectorSelectsNoSource) {
  Fake fake = oneMixer();
  clsWinMixer mixer(fake);
  ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
  // Speakers has controls but no selector; the bare line below has no controls at all. Both must
  // answer false and not the true of a closed mixer.
  for (int s = 0; s < 5; ++s) EXPECT_FALSE(mixer.SourceSelected(0, s));
  Fake bare;
  bare.mixers.push_back({destination(line("Recording", 7, 2), 3)});
  clsWinMixer bareMixer(bare);
  ASSERT_TRUE(bareMixer.DeviceOpen(0, kMixerKind));
  EXPECT_FALSE(bareMixer.SourceSelected(0, 0));
}

TEST(ClsWinMixer, WritingTheSelectionSelectsOnlyThatSourceEvenWithFalse) {
  for (bool value : {true, false}) {
    SCOPED_TRACE(value);
    Fake fake = oneMixer();
    clsWinMixer mixer(fake);
    ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
    mixer.SourceSelected(1, 1, value);
    ASSERT_EQ(fake.writes.size(), 1u);
    // Source 1 of 5 is item 5 - 1 - 1 = 3. The remaining items are written as 0, which drops
    // source 0, selected until now.
    EXPECT_EQ(fake.writes[0].second, (std::vector<std::int32_t>{0, 0, 0, 1, 0}));
    EXPECT_TRUE(mixer.SourceSelected(1, 1));
    EXPECT_FALSE(mixer.SourceSelected(1, 0));
  }
}

TEST(ClsWinMixer, ReadsAndWritesMute) {
  Fake fake = oneMixer();
  clsWinMixer mixer(fake);
  ASSERT_TRUE(mixer.DeviceOpen(0, kMixerKind));
  EXPECT_FALSE(mixer.DestinationMute(0));
  mixer.DestinationMute(0, true);
  EXPECT_TRUE(mixer.DestinationMute(0));
  mixer.SourceMute(0, 2, true);
  EXPECT_TRUE(mixer.SourceMute(0, 2));
  EXPECT_FALSE(mixer.SourceMute(0, 1));
  // Mute is written as one value for the line, although the source has two channels.
  EXPECT_EQ(fake.writes.back().second, std::vector<std::int32_t>{1});
}

TEST(ClsWinMixer, CountsAndNamesDevicesOfTheFiveKinds) {
  Fake fake;
  fake.devices[device_kind::kMixer] = {"Mixer A", "Mixer B"};
  // The NUL and the text behind it are inside the given length of 16. A device name is cut at the
  // NUL but keeps its blanks, unlike the line names, which lose those at the ends.
  fake.devices[device_kind::kWaveOut] = {std::string(" Wave  Out \0junk", 16)};
  fake.devices[device_kind::kMidiIn] = {};
  clsWinMixer mixer(fake);
  // Counting and naming devices works without DeviceOpen.
  EXPECT_EQ(mixer.DeviceCount(kMixerKind), 2);
  EXPECT_EQ(mixer.DeviceName(1, kMixerKind), "Mixer B");
  EXPECT_EQ(mixer.DeviceCount(kWaveOutKind), 1);
  EXPECT_EQ(mixer.DeviceName(0, kWaveOutKind), std::string(" Wave  Out "));
  EXPECT_EQ(mixer.DeviceCount(0x40000000), 0);
  // An index past the last device gives an empty name, as an unknown kind does.
  EXPECT_EQ(mixer.DeviceName(5, kMixerKind), "");
  for (std::int32_t other : {0x50000000, 1, -1}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(mixer.DeviceCount(other), 0);
    EXPECT_EQ(mixer.DeviceName(0, other), "");
  }
}

TEST(ClsWinMixer, OpensClosesAndClosesAtItsEnd) {
  Fake fake = oneMixer();
  // A second mixer without destinations: its count of 0 must differ from the -1 of a closed mixer.
  fake.mixers.push_back({});
  fake.mixerOfDevice[{device_kind::kWaveOut, 0}] = 1;
  {
    clsWinMixer mixer(fake);
    EXPECT_TRUE(mixer.DeviceOpen(0, kWaveOutKind));
    EXPECT_EQ(fake.openHandles, std::vector<MixerHandle>{0x101});
    EXPECT_EQ(mixer.DestinationCount(), 0);
    EXPECT_TRUE(mixer.DeviceOpen(0, kMixerKind));  // closes the first
    EXPECT_EQ(fake.openHandles, std::vector<MixerHandle>{0x100});
    // The open mixer is closed before the new one is tried, so a failed open leaves nothing open.
    EXPECT_FALSE(mixer.DeviceOpen(0, 0x30000000));  // a MIDI device without a mixer
    EXPECT_TRUE(fake.openHandles.empty());
    EXPECT_EQ(mixer.DestinationCount(), -1);
    mixer.DeviceClose();  // nothing open: nothing to close
    // One close came from reopening and one from the failed open; DeviceClose added none.
    EXPECT_EQ(fake.closeCount, 2);
    EXPECT_TRUE(mixer.DeviceOpen(0, kMixerKind));
  }
  EXPECT_TRUE(fake.openHandles.empty());
  // The third close is the destructor's, run at the end of the block above.
  EXPECT_EQ(fake.closeCount, 3);
}

TEST(ClsWinMixer, StripNullCutsAtTheNulAndTrimsSpaces) {
  struct Case {
    std::string in, out;
  };
  // The cut at the NUL comes before the trimming, so "Wave " loses the blank that stood before the
  // NUL. Just blanks are trimmed; tabs stay.
  const Case cases[] = {
      {"Master", "Master"},
      {"  Line In  ", "Line In"},
      {std::string("Wave \0 garbage", 14), "Wave"},
      {std::string("\0abc", 4), ""},
      {"   ", ""},
      {"\tTab\t", "\tTab\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(clsWinMixer::StripNull(c.in), c.out);
  }
}

}  // namespace
}  // namespace profiler
