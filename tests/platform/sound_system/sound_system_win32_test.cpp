#include "platform/sound_system/sound_system_win32.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/audio_service.h"
#include "platform/win32/sound_driver_problems.h"
#include "platform/win32/wave_out_play.h"

namespace profiler {
namespace {

std::string number(double value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

const char* word(SoundDeviceState state) {
  switch (state) {
    case SoundDeviceState::Active:
      return "active";
    case SoundDeviceState::Unplugged:
      return "unplugged";
    case SoundDeviceState::Disabled:
      return "disabled";
    case SoundDeviceState::Absent:
      return "absent";
  }
  return "?";
}

// The survey as a reader checks it by eye, in the test's output.
std::string described(const SoundSurvey& survey) {
  std::string out = survey.devicesListed ? "" : "devices not listed\n";
  for (const SoundDevice& d : survey.devices) {
    out += d.flow == SoundFlow::Playback ? "playback '" : "recording '";
    out += d.name + "' " + word(d.state) + (d.isDefault ? " default" : "") + " id=" + d.id;
    for (const std::string& other : d.otherNames) out += " also='" + other + "'";
    out += " muted=" + std::string(d.muted ? (*d.muted ? "yes" : "no") : "unknown");
    out += " channels=";
    if (!d.channelPercent) out += "unknown";
    for (std::size_t c = 0; d.channelPercent && c < d.channelPercent->size(); ++c) {
      out += (c ? "," : "") + number((*d.channelPercent)[c]);
    }
    out += " rate=" + (d.sampleRate ? number(*d.sampleRate) : std::string("unknown")) + "\n";
  }
  if (survey.server) {
    out += "server '" + survey.server->name +
           "' expected=" + (survey.server->expected ? "yes" : "no") +
           " answers=" + (survey.server->answers ? "yes" : "no") + " reason='" +
           survey.server->reason + "'\n";
  }
  for (const SoundDriverProblem& p : survey.driverProblems) {
    out += "driver problem '" + p.device + "' code " + number(p.code) + "\n";
  }
  return out;
}

// The Core Audio endpoints of the machine that runs the test. Under Wine they are the sound
// server's sinks and sources (winepulse); sound_win32_test.sh runs this with a private PulseAudio
// and says so in PROFILER_SOUND_SERVER, and then there must be an output to play through; it says
// in PROFILER_SOUND_OUTPUT_GONE that a sink of its earlier run is gone.
TEST(Win32SoundSystem, SurveysTheEndpointsTheServiceAndTheDrivers) {
  Win32SoundSystem sound;
  SoundSurvey survey = sound.survey();
  std::cout << described(survey);

  ASSERT_TRUE(survey.devicesListed);
  std::map<SoundFlow, int> defaults, active, absent;
  for (const SoundDevice& d : survey.devices) {
    SCOPED_TRACE(d.id);
    EXPECT_EQ(d.layer, SoundLayer::Endpoint);
    EXPECT_FALSE(d.id.empty());
    EXPECT_FALSE(d.name.empty());
    if (d.isDefault) ++defaults[d.flow];
    if (d.state == SoundDeviceState::Active) ++active[d.flow];
    if (d.state == SoundDeviceState::Absent) {
      ++absent[d.flow];
      EXPECT_FALSE(d.muted) << "the levels of a device that is not there are unknown";
      EXPECT_FALSE(d.channelPercent);
    }
    if (d.isDefault) {
      EXPECT_EQ(d.state, SoundDeviceState::Active) << "a default that is not there";
    }
    for (double percent : d.channelPercent.value_or(std::vector<double>{})) {
      EXPECT_GE(percent, 0);
      EXPECT_LE(percent, 100);
    }
    if (d.sampleRate) {
      EXPECT_GE(*d.sampleRate, 8000u);
      EXPECT_LE(*d.sampleRate, 768000u);
    }
  }
  for (SoundFlow flow : {SoundFlow::Playback, SoundFlow::Recording}) {
    if (active[flow] > 0) {
      EXPECT_EQ(defaults[flow], 1) << "one default of each flow in use";
    }
  }
  if (std::getenv("PROFILER_SOUND_SERVER") != nullptr) {
    EXPECT_GE(active[SoundFlow::Playback], 1) << "no output, with a sound server running";
    EXPECT_GE(active[SoundFlow::Recording], 1) << "no input, with a sound server running";
  }
  // A sink the server had in an earlier run and has no more stays known to Windows, absent.
  if (std::getenv("PROFILER_SOUND_OUTPUT_GONE") != nullptr) {
    EXPECT_GE(absent[SoundFlow::Playback], 1) << "the gone output is not listed as absent";
  }

  // The service control manager answers under Wine too, which installs no audio service.
  ASSERT_TRUE(survey.server);
  EXPECT_EQ(survey.server->name, "Windows Audio");
  EXPECT_TRUE(survey.server->expected || !survey.server->answers) << "runs, but is not installed";
  EXPECT_EQ(survey.server->reason.empty(), survey.server->answers) << "a reason is why it is down";
}

// The device manager's list answers under Wine too (its media class holds no device there).
// waveOutGetDevCaps cuts a device's name to 31 characters: an endpoint's longer name is found by
// that start, a shorter one only whole.
TEST(Win32SoundSystem, TheWaveDeviceOfAnEndpointIsFoundByItsNameCutShort) {
  const std::string longName = "Speakers (Realtek High Definition Audio)";  // 40 characters
  const std::vector<std::string> waves = {"Speakers", "Speakers (Realtek High Definiti",
                                          "Headset Earphone (USB Audio)"};
  struct Case {
    const char* name;
    std::string endpoint;
    std::optional<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"the same name", "Headset Earphone (USB Audio)", 2},
      {"a long name by its start", longName, 1},
      {"a short name whole only", "Speakers (USB)", std::nullopt},
      {"a name no device has", "Studio Monitors", std::nullopt},
      {"no name", "", std::nullopt},
      {"a start cut elsewhere", "Speakers (Realtek High Definition)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win32::matchingWaveOut(c.endpoint, waves), c.expected);
  }
}

// A change an endpoint takes is made; one the system does not implement (Wine answers E_NOTIMPL)
// is said to be unsupported, never taken for done. Each sets what the device has already.
TEST(Win32SoundSystem, AChangeIsMadeOrSaidToBeUnsupported) {
  Win32SoundSystem sound;
  SoundSurvey survey = sound.survey();
  const SoundDevice* output = nullptr;
  for (const SoundDevice& device : survey.devices) {
    if (device.flow == SoundFlow::Playback && device.state == SoundDeviceState::Active &&
        device.isDefault)
      output = &device;
  }
  // Without a sound server (the plain run under Wine) there is no output to change: the devices
  // that are no endpoint, or gone, are still refused. The run beside a private sound server
  // (sound_win32) changes a real one.
  if (output != nullptr) {
    auto madeOrUnsupported = [](const Status& done) {
      if (done) return;
      EXPECT_EQ(done.error().kind, ErrorKind::NotSupported) << done.error().message;
      EXPECT_NE(done.error().message.find("E_NOTIMPL"), std::string::npos) << done.error().message;
    };
    madeOrUnsupported(sound.setMuted(*output, output->muted.value_or(false)));
    madeOrUnsupported(sound.setChannelPercent(
        *output, output->channelPercent.value_or(std::vector<double>{50, 50})));
  }

  SoundDevice card = output != nullptr ? *output : SoundDevice{};
  card.layer = SoundLayer::Card;
  EXPECT_FALSE(sound.setMuted(card, false).ok()) << "not an endpoint";
  Status gone = sound.play("{0.0.0.00000000}.{00000000-0000-0000-0000-000000000000}",
                           PcmSound{48000, 2, std::vector<std::int16_t>(960)});
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().kind, ErrorKind::NotFound) << gone.error().message;
}

// A sound the output cannot play is refused before any device is opened, whatever the machine
// has: no rate, too few frames a second for a buffer of a tenth of a second, channels that do not
// divide the samples.
TEST(Win32SoundSystem, RefusesASoundTheOutputCannotPlay) {
  Win32SoundSystem sound;
  struct Case {
    const char* name;
    PcmSound pcm;
  };
  const Case cases[] = {
      {"no rate", PcmSound{0, 1, std::vector<std::int16_t>(4)}},
      {"five frames a second", PcmSound{5, 1, std::vector<std::int16_t>(5)}},
      {"no channel", PcmSound{48000, 0, std::vector<std::int16_t>(4)}},
      {"nine channels", PcmSound{48000, 9, std::vector<std::int16_t>(9)}},
      {"a frame cut short", PcmSound{48000, 2, std::vector<std::int16_t>(3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status played = sound.play("", c.pcm);
    ASSERT_FALSE(played.ok());
    EXPECT_EQ(played.error().message, "the sound is not one the output can play");
  }
}

TEST(Win32SoundSystem, ListsTheMediaDevicesDriverProblems) {
  auto problems = win32::soundDriverProblems();
  ASSERT_TRUE(problems) << problems.error().message;
  for (const SoundDriverProblem& problem : *problems) {
    SCOPED_TRACE(problem.device);
    EXPECT_NE(problem.code, 0u) << "a problem without a code";
  }
}

TEST(Win32SoundSystem, NamesEveryServiceState) {
  struct Case {
    unsigned long state;
    std::string word;
  };
  const Case cases[] = {{1, "stopped"}, {2, "start pending"},      {3, "stop pending"},
                        {4, "running"}, {5, "continue pending"},   {6, "pause pending"},
                        {7, "paused"},  {0, "in an unknown state"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(win32::serviceStateWord(c.state), c.word);
  }
}

}  // namespace
}  // namespace profiler
