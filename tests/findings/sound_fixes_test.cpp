// Which sound findings can be mended and what each fix changes; nothing else is ever touched.
#include "findings/sound_fixes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "report/finding_texts.h"

namespace profiler {
namespace {

// The name doubles as the id, so devices in one test need different names. Every device starts as
// the default one; a test that wants another kind must clear isDefault itself.
SoundDevice device(std::string name, SoundFlow flow, std::vector<double> levels, bool muted) {
  SoundDevice d;
  d.id = name;
  d.name = name;
  d.flow = flow;
  d.isDefault = true;
  d.muted = muted;
  d.channelPercent = std::move(levels);
  return d;
}

// The starting point from which no fix is planned: each case breaks one thing in it, so whatever
// is planned comes from that change. The order matters, as the cases reach the output at index 0
// and the input at index 1.
RunFacts healthy() {
  RunFacts facts;
  SoundSurvey& sound = facts.sound.emplace();
  sound.server = SoundServerHealth{"PulseAudio", false, true, true, ""};
  sound.devices = {device("Speakers", SoundFlow::Playback, {70, 70}, false),
                   device("Microphone", SoundFlow::Recording, {40}, false)};
  return facts;
}

// A fix as one line: the device, the rule it mends, what it does.
std::vector<std::string> planned(const RunFacts& facts) {
  std::vector<std::string> lines;
  for (const SoundFix& fix : planSoundFixes(facts)) {
    std::string line = fix.device.name + " " + std::string(fix.mends);
    if (fix.kind == SoundFixDone::Kind::Unmuted) line += " unmute";
    // An unmute is expected to carry no levels; a change of volume lists one per channel, cut to
    // whole numbers.
    for (double level : fix.levels) line += " " + std::to_string(static_cast<int>(level));
    lines.push_back(line);
  }
  return lines;
}

TEST(SoundFixes, WhatEachFindingsFixChanges) {
  struct Case {
    const char* name;
    std::function<void(RunFacts&)> change;
    std::vector<std::string> expected;
  };
  // The reference return type is needed: without it the lambda would return a copy, and the cases'
  // changes would never reach the facts.
  auto out = [](RunFacts& f) -> SoundDevice& { return f.sound->devices[0]; };
  auto in = [](RunFacts& f) -> SoundDevice& { return f.sound->devices[1]; };
  // An output at 0 or under 10 % goes to 50 on each channel, and 10 itself is left alone. When
  // just one channel is at 0, it takes the level of the other, so {0, 80} becomes 80 80 rather
  // than 50 50. An input is raised from 0 only; 3 % stays.
  const Case cases[] = {
      {"healthy: nothing", [](RunFacts&) {}, {}},
      {"muted output",
       [&](RunFacts& f) { out(f).muted = true; },
       {"Speakers sound.device-muted unmute"}},
      {"output at 0",
       [&](RunFacts& f) {
         out(f).channelPercent = std::vector<double>{0, 0};
       },
       {"Speakers sound.device-at-zero 50 50"}},
      {"muted and at 0: both",
       [&](RunFacts& f) {
         // Mute and volume are separate fixes for the same device, with the unmute planned first.
         out(f).muted = true;
         out(f).channelPercent = std::vector<double>{0, 0};
       },
       {"Speakers sound.device-muted unmute", "Speakers sound.device-at-zero 50 50"}},
      {"output at 9 %",
       [&](RunFacts& f) {
         out(f).channelPercent = std::vector<double>{9, 9};
       },
       {"Speakers sound.device-low 50 50"}},
      {"output at 10 %: not low",
       [&](RunFacts& f) {
         out(f).channelPercent = std::vector<double>{10, 10};
       },
       {}},
      {"left channel at 0",
       [&](RunFacts& f) {
         out(f).channelPercent = std::vector<double>{0, 80};
       },
       {"Speakers sound.channel-at-zero 80 80"}},
      {"muted input",
       [&](RunFacts& f) { in(f).muted = true; },
       {"Microphone sound.input-muted unmute"}},
      {"input at 0",
       [&](RunFacts& f) { in(f).channelPercent = std::vector<double>{0}; },
       {"Microphone sound.input-at-zero 50"}},
      {"an input at 3 % is left as it is",
       [&](RunFacts& f) { in(f).channelPercent = std::vector<double>{3}; },
       {}},
      {"no mute switch, no volume: nothing to change",
       [&](RunFacts& f) {
         // Empty optionals mean the device has no such control, which differs from false or 0:
         // there is nothing to set.
         out(f).muted.reset();
         out(f).channelPercent.reset();
       },
       {}},
      {"an unplugged output is not touched",
       [&](RunFacts& f) {
         out(f).state = SoundDeviceState::Unplugged;
         // Muted would normally be mended, so the empty plan shows that the unplugged state alone
         // rules the device out.
         out(f).muted = true;
       },
       {}},
      {"a device that is not the one Quellar uses is not touched",
       [&](RunFacts& f) {
         // Naming the card picks "Speakers". "Monitor" is both muted and at 0, which would give
         // two fixes if it were considered.
         f.soundCardName = "Speakers";
         SoundDevice other = device("Monitor", SoundFlow::Playback, {0, 0}, true);
         other.isDefault = false;
         f.sound->devices.push_back(other);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case, so changes do not add up.
    RunFacts facts = healthy();
    c.change(facts);
    EXPECT_EQ(planned(facts), c.expected);
  }
}

TEST(SoundFixes, EachChangeIsToldAsItWasReadBack) {
  SoundFixDone fix;
  fix.device = "Speakers";
  fix.done = true;
  // The kind was not set, so this also relies on Unmuted being the default.
  EXPECT_EQ(fixMessage(fix), "'Speakers' was muted; it is unmuted now.");
  fix.kind = SoundFixDone::Kind::Raised;
  // The message rounds, so 4.6 reads as 5 %.
  fix.fromPercent = 4.6;
  fix.toPercent = 50;
  EXPECT_EQ(fixMessage(fix), "'Speakers' was at 5 %; it is at 50 % now.");
  // Once done is false the reason replaces the levels, although both percents are still set. The
  // reason is given without a full stop, as the message adds its own.
  fix.done = false;
  fix.reason = "the system kept its setting";
  EXPECT_EQ(fixMessage(fix), "'Speakers' could not be changed: the system kept its setting.");
}

}  // namespace
}  // namespace profiler
