// The sound rules over the sound system's view: which rules fire for a set-up, each at its edges,
// and every other sound rule silent.
#include "findings/sound_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "findings/finding_rules.h"

namespace profiler {
namespace {

namespace rule = finding::rule;

// Every sound rule's findings, by rule id: the rules a case expects are all that fire.
std::map<std::string, std::vector<std::string>> soundFindings(const RunFacts& facts) {
  // Keyed by rule id, so the order in which different rules fire does not matter to a comparison.
  // A rule that stayed silent has no key at all, which is why an empty map stands for no sound
  // finding.
  std::map<std::string, std::vector<std::string>> found;
  for (const Finding& finding : evaluateFindings(facts, {})) {
    const std::string id(finding.rule);
    // Sound rules are recognised by two id prefixes and three named constants. A new sound rule
    // that fits neither must be added here, or its findings are dropped and no case notices them.
    if (id.starts_with("sound.") || id.starts_with("quellar.device") ||
        id == rule::kSoundCardMissing || id == rule::kNotDefaultOutput || id == rule::kSampleRate) {
      // Texts are appended, not overwritten, so a rule that fires twice gives a list of two and
      // fails a case that expects one.
      found[id].push_back(finding.text);
    }
  }
  return found;
}

// Builds the expected text from the rule's own wording, so the cases pin which rule fires and with
// which values, not the phrasing. The order of the values counts: kDeviceLow takes the device's
// name, then the percentage.
std::string textFor(std::string_view id, std::vector<std::string> values = {}) {
  return finding::fillText(finding::textOfRule(id), values);
}

// An unmuted default output at 48000 Hz unless told otherwise. An empty optional for muted means
// that the device tells no mute state, which is not the same as false.
SoundDevice output(std::string name, std::vector<double> percent, bool isDefault = true,
                   std::optional<bool> muted = false) {
  SoundDevice device;
  device.layer = SoundLayer::Server;
  // The id has to be built before the next line moves the name away.
  device.id = "sink." + name;
  device.name = std::move(name);
  device.flow = SoundFlow::Playback;
  device.isDefault = isDefault;
  device.muted = muted;
  device.channelPercent = std::move(percent);
  device.sampleRate = 48000;
  return device;
}

// Reuses output() and then overrides what makes it a playback device; the input is marked as the
// default one.
SoundDevice input(std::string name, std::vector<double> percent, std::optional<bool> muted) {
  SoundDevice device = output(std::move(name), std::move(percent), true, muted);
  device.flow = SoundFlow::Recording;
  // Replaces the "sink." id that output() gave. It reads device.name because the parameter was
  // already moved from.
  device.id = "source." + device.name;
  return device;
}

// The values go by position. In the cases below the third is false where no server was expected,
// the fourth is false where the server does not answer, and the last is the reason shown in the
// finding.
SoundServerHealth answering() { return {"PulseAudio", false, true, true, ""}; }

// A healthy machine: a server that answers, speakers at 70 %, a microphone at 50 %.
RunFacts healthy() {
  // No sound card name or stored sample rate is set here, so the default output is the device
  // judged until a case names another.
  RunFacts facts;
  facts.soundDeviceNames = std::vector<std::string>{"HDA Intel PCH", "PulseAudio"};
  SoundSurvey& sound = facts.sound.emplace();
  sound.server = answering();
  // The order is relied upon: speakers() and microphone() pick devices by index, so a case that
  // needs another device appends it.
  sound.devices = {output("Speakers", {70, 70}), input("Microphone", {50, 50}, false)};
  sound.mayOpenDevices = true;
  return facts;
}

// One set-up: a change made to the healthy machine and the complete set of sound findings it must
// lead to. An empty map demands silence.
struct Case {
  const char* name;
  std::function<void(RunFacts&)> change;
  std::map<std::string, std::vector<std::string>> expected;
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so no change leaks into the next one.
    RunFacts facts = healthy();
    c.change(facts);
    EXPECT_EQ(soundFindings(facts), c.expected);
  }
}

// Looks the device up on each call. Do not keep the reference across a push_back, which may move
// the devices, and do not call it after the list was cleared.
SoundDevice& speakers(RunFacts& f) { return f.sound->devices[0]; }
SoundDevice& microphone(RunFacts& f) { return f.sound->devices[1]; }

TEST(SoundRules, TheOutputsLevels) {
  const std::string low9 = textFor(rule::kDeviceLow, {"Speakers", "9"});
  runCases({
      {"healthy", [](RunFacts&) {}, {}},
      {"muted",
       [](RunFacts& f) { speakers(f).muted = true; },
       {{std::string(rule::kDeviceMuted), {textFor(rule::kDeviceMuted, {"Speakers"})}}}},
      {"muted at 0: the mute says it",
       [](RunFacts& f) {
         speakers(f).muted = true;
         // Both conditions hold here, yet kDeviceSilent must stay quiet: one cause gives one
         // finding.
         speakers(f).channelPercent = std::vector<double>{0, 0};
       },
       {{std::string(rule::kDeviceMuted), {textFor(rule::kDeviceMuted, {"Speakers"})}}}},
      {"at 0",
       [](RunFacts& f) {
         speakers(f).channelPercent = std::vector<double>{0, 0};
       },
       {{std::string(rule::kDeviceSilent), {textFor(rule::kDeviceSilent, {"Speakers"})}}}},
      {"at 0.4 %, shown as 0 %",
       [](RunFacts& f) {
         // Rounds to 0, so it is reported as silent and not as low with "0" in the text.
         speakers(f).channelPercent = std::vector<double>{0.4, 0.4};
       },
       {{std::string(rule::kDeviceSilent), {textFor(rule::kDeviceSilent, {"Speakers"})}}}},
      {"at 9.4 %, shown as 9 %",
       [](RunFacts& f) {
         speakers(f).channelPercent = std::vector<double>{9.4, 9.4};
       },
       {{std::string(rule::kDeviceLow), {low9}}}},
      {"at 9.5 %, shown as 10 %: not low",
       [](RunFacts& f) {
         // The limit is compared with the rounded number: 9.5 is below 10 but is shown as 10, so a
         // text calling it too low would contradict itself.
         speakers(f).channelPercent = std::vector<double>{9.5, 9.5};
       },
       {}},
      {"at 10 %",
       [](RunFacts& f) {
         speakers(f).channelPercent = std::vector<double>{10, 10};
       },
       {}},
      {"at 1 %",
       [](RunFacts& f) { speakers(f).channelPercent = std::vector<double>{1}; },
       {{std::string(rule::kDeviceLow), {textFor(rule::kDeviceLow, {"Speakers", "1"})}}}},
      {"left at 0, right at 100",
       [](RunFacts& f) {
         // Two channels are named left and right, and the percentage in the text is that of the
         // louder one. With that one at 100 the device is not low.
         speakers(f).channelPercent = std::vector<double>{0, 100};
       },
       {{std::string(rule::kChannelSilent),
         {textFor(rule::kChannelSilent, {"left", "Speakers", "100"})}}}},
      {"the fourth of six channels at 0",
       [](RunFacts& f) { speakers(f).channelPercent = std::vector<double>{60, 60, 60, 0, 60, 60}; },
       {{std::string(rule::kChannelSilent),
         {textFor(rule::kChannelSilent, {"channel 4", "Speakers", "60"})}}}},
      {"right at 0, left at 5: one side silent, the other too quiet",
       [](RunFacts& f) {
         // Both rules fire because the level judged is the loudest channel: 5, neither the silent
         // 0 nor the mean of 2.5.
         speakers(f).channelPercent = std::vector<double>{5, 0};
       },
       {{std::string(rule::kChannelSilent),
         {textFor(rule::kChannelSilent, {"right", "Speakers", "5"})}},
        {std::string(rule::kDeviceLow), {textFor(rule::kDeviceLow, {"Speakers", "5"})}}}},
      {"louder than full",
       [](RunFacts& f) { speakers(f).channelPercent = std::vector<double>{150}; },
       {}},
      {"no mute switch", [](RunFacts& f) { speakers(f).muted.reset(); }, {}},
      {"a volume that could not be read, muted unknown",
       [](RunFacts& f) {
         // An unread value is unknown, not 0, so it must not count as silent.
         speakers(f).channelPercent.reset();
         speakers(f).muted.reset();
       },
       {}},
      {"no channels", [](RunFacts& f) { speakers(f).channelPercent = std::vector<double>{}; }, {}},
      {"a default output that is unplugged is not judged by its levels",
       [](RunFacts& f) {
         speakers(f).state = SoundDeviceState::Unplugged;
         // Muted on purpose: without it the case would pass even if an unplugged default were
         // still judged.
         speakers(f).muted = true;
       },
       {}},
  });
}

TEST(SoundRules, QuellarsOwnDevice) {
  // Makes a change that adds a second, non-default output and sets Quellar to the given name. The
  // name is captured by copy because the returned lambda outlives this call.
  auto quellarOn = [](std::string name) {
    return [name](RunFacts& f) {
      f.soundCardName = name;
      SoundDevice studio = output("Studio Out", {80, 80}, false);
      // A second name for the same device, so that a setting can match either this or the shown
      // name; findings use the shown name in both cases.
      studio.otherNames = {"alsa_output.usb-Studio_Out"};
      f.sound->devices.push_back(studio);
    };
  };
  const std::string notDefault = textFor(rule::kNotDefaultOutput, {"Studio Out", "Speakers"});
  // The first case has blanks around the name and still matches, so surrounding blanks are
  // ignored; a later case shows that upper and lower case are not.
  runCases({
      {"set to the default output", [](RunFacts& f) { f.soundCardName = " Speakers "; }, {}},
      {"set to another output: a note",
       quellarOn("Studio Out"),
       {{std::string(rule::kNotDefaultOutput), {notDefault}}}},
      {"named by the sink's own name",
       quellarOn("alsa_output.usb-Studio_Out"),
       {{std::string(rule::kNotDefaultOutput), {notDefault}}}},
      {"its device muted while the default plays",
       [&](RunFacts& f) {
         // Must run first: it appends the device that back() then reaches. Before it, back() is
         // the microphone.
         quellarOn("Studio Out")(f);
         f.sound->devices.back().muted = true;
       },
       {{std::string(rule::kDeviceMuted), {textFor(rule::kDeviceMuted, {"Studio Out"})}},
        {std::string(rule::kNotDefaultOutput), {notDefault}}}},
      {"its device at 5 % while the default plays",
       [&](RunFacts& f) {
         quellarOn("Studio Out")(f);
         f.sound->devices.back().channelPercent = std::vector<double>{5, 5};
       },
       {{std::string(rule::kDeviceLow), {textFor(rule::kDeviceLow, {"Studio Out", "5"})}},
        {std::string(rule::kNotDefaultOutput), {notDefault}}}},
      {"the default muted, Quellar's device playing: nothing Quellar hears",
       [&](RunFacts& f) {
         quellarOn("Studio Out")(f);
         // The mute gives no finding because the levels judged are those of the device Quellar
         // plays on, here Studio Out at 80 %.
         speakers(f).muted = true;
       },
       {{std::string(rule::kNotDefaultOutput), {notDefault}}}},
      {"set to a name no device has",
       [](RunFacts& f) { f.soundCardName = "Studio Card 2000"; },
       {{std::string(rule::kSoundCardMissing),
         {textFor(rule::kSoundCardMissing, {"Studio Card 2000"})}}}},
      {"set to a name no device has: the default output it then plays on is judged",
       [](RunFacts& f) {
         f.soundCardName = "Studio Card 2000";
         // Differs from the 48000 of the speakers, yet no kSampleRate is expected: the stored rate
         // belongs to the named card, not to the default output used in its place.
         f.soundCardSampleRate = 44100;
         speakers(f).muted = true;
       },
       {{std::string(rule::kSoundCardMissing),
         {textFor(rule::kSoundCardMissing, {"Studio Card 2000"})}},
        {std::string(rule::kDeviceMuted), {textFor(rule::kDeviceMuted, {"Speakers"})}}}},
      {"a name that differs in case is another name",
       [](RunFacts& f) { f.soundCardName = "speakers"; },
       {{std::string(rule::kSoundCardMissing), {textFor(rule::kSoundCardMissing, {"speakers"})}}}},
      {"set to the card the kernel names, with no levels of its own",
       [](RunFacts& f) { f.soundCardName = "HDA Intel PCH"; },
       {}},
      {"set to an unplugged device",
       [&](RunFacts& f) {
         quellarOn("Studio Out")(f);
         // The state replaces the other findings: although the device is not the default output,
         // no kNotDefaultOutput note is expected beside it.
         f.sound->devices.back().state = SoundDeviceState::Unplugged;
       },
       {{std::string(rule::kDeviceUnplugged), {textFor(rule::kDeviceUnplugged, {"Studio Out"})}}}},
      {"set to a disabled device",
       [&](RunFacts& f) {
         quellarOn("Studio Out")(f);
         f.sound->devices.back().state = SoundDeviceState::Disabled;
       },
       {{std::string(rule::kDeviceDisabled), {textFor(rule::kDeviceDisabled, {"Studio Out"})}}}},
      {"set to a device whose hardware is gone",
       [&](RunFacts& f) {
         quellarOn("Studio Out")(f);
         // Still listed, but treated like a name that no device has.
         f.sound->devices.back().state = SoundDeviceState::Absent;
       },
       {{std::string(rule::kSoundCardMissing),
         {textFor(rule::kSoundCardMissing, {"Studio Out"})}}}},
      {"its stored sample rate differs from the device's",
       [](RunFacts& f) {
         f.soundCardName = "Speakers";
         f.soundCardSampleRate = 44100;
       },
       {{std::string(rule::kSampleRate),
         {textFor(rule::kSampleRate, {"44100", "Speakers", "48000", "48000"})}}}},
      {"the same sample rate",
       [](RunFacts& f) {
         f.soundCardName = "Speakers";
         f.soundCardSampleRate = 48000;
       },
       {}},
      {"a device that tells no sample rate",
       [](RunFacts& f) {
         f.soundCardName = "Speakers";
         f.soundCardSampleRate = 44100;
         // With no rate to compare against, the stored 44100 is left alone.
         speakers(f).sampleRate.reset();
       },
       {}},
  });
}

TEST(SoundRules, TheRecordingInput) {
  runCases({
      {"muted",
       [](RunFacts& f) { microphone(f).muted = true; },
       {{std::string(rule::kInputMuted), {textFor(rule::kInputMuted, {"Microphone"})}}}},
      {"at 0",
       [](RunFacts& f) { microphone(f).channelPercent = std::vector<double>{0}; },
       {{std::string(rule::kInputSilent), {textFor(rule::kInputSilent, {"Microphone"})}}}},
      {"low is no finding for an input",
       [](RunFacts& f) { microphone(f).channelPercent = std::vector<double>{3}; },
       {}},
      {"not the default input",
       [](RunFacts& f) {
         microphone(f).isDefault = false;
         // Would fire kInputMuted on the default input, so silence here proves that other inputs
         // are passed over.
         microphone(f).muted = true;
       },
       {}},
  });
}

TEST(SoundRules, WhatPlaysTheSound) {
  // A server that was expected and does not answer, which leaves no devices and no names to look
  // up. The name list is set but empty, not unset.
  auto down = [](RunFacts& f) {
    f.sound->server = SoundServerHealth{"PulseAudio", false, true, false, "Connection refused"};
    f.sound->devices.clear();
    f.soundDeviceNames = std::vector<std::string>{};
  };
  const std::string serverDown = textFor(rule::kServerDown, {"PulseAudio", "Connection refused"});
  runCases({
      {"the server does not answer: that alone, not a missing card",
       [&](RunFacts& f) {
         down(f);
         // No listed device bears this name now, so kSoundCardMissing would fire if the dead
         // server did not take precedence.
         f.soundCardName = "Speakers";
       },
       {{std::string(rule::kServerDown), {serverDown}}}},
      {"no server was expected and none answers: no devices at all",
       [](RunFacts& f) {
         // Differs from down() in the third value: a server that was not expected is not reported
         // as down, and the empty device list becomes the finding.
         f.sound->server = SoundServerHealth{"PulseAudio", false, false, false, "no socket"};
         f.sound->devices.clear();
         f.soundDeviceNames = std::vector<std::string>{};
       },
       {{std::string(rule::kNoSoundDevice), {textFor(rule::kNoSoundDevice)}}}},
      {"the account may not open the devices, no server answers",
       [](RunFacts& f) {
         f.sound->server.reset();
         f.sound->devices.clear();
         // This flag turns the same emptiness into kDevicesDenied in place of kNoSoundDevice,
         // since missing rights explain why nothing is seen.
         f.sound->mayOpenDevices = false;
         f.soundDeviceNames = std::vector<std::string>{};
       },
       {{std::string(rule::kDevicesDenied), {textFor(rule::kDevicesDenied)}}}},
      {"the account may not open the devices, but the server opens them",
       [](RunFacts& f) { f.sound->mayOpenDevices = false; },
       {}},
      {"a card held by a player",
       [](RunFacts& f) {
         // The holder is given as card, process id, program, while the text takes card, program,
         // process id.
         f.sound->holders = {{"HDA Intel PCH", 4711, "mpv"}};
       },
       {{std::string(rule::kDeviceBusy),
         {textFor(rule::kDeviceBusy, {"HDA Intel PCH", "mpv", "4711"})}}}},
      {"a card held by the sound server itself",
       [](RunFacts& f) {
         // The server in this set-up is called PulseAudio, yet a holder named pipewire is
         // accepted, so the rule does not ask for the two names to be equal.
         f.sound->holders = {{"HDA Intel PCH", 900, "pipewire"}};
       },
       {}},
      {"the Windows audio service stopped",
       [](RunFacts& f) {
         // With the second value true the finding is kServiceStopped, not kServerDown. The healthy
         // devices stay listed and add nothing.
         f.sound->server = SoundServerHealth{"Windows Audio", true, true, false, "stopped"};
       },
       {{std::string(rule::kServiceStopped),
         {textFor(rule::kServiceStopped, {"Windows Audio", "stopped"})}}}},
      {"a driver with a problem code",
       [](RunFacts& f) {
         f.sound->driverProblems = {{"Realtek High Definition Audio", 10}};
       },
       {{std::string(rule::kDriverProblem),
         {textFor(rule::kDriverProblem,
                  {"Realtek High Definition Audio", "it cannot start", "10"})}}}},
      {"a driver with a code not known here",
       [](RunFacts& f) {
         // A code without wording of its own gets a general phrase, and the number is still shown.
         f.sound->driverProblems = {{"USB Audio", 99}};
       },
       {{std::string(rule::kDriverProblem),
         {textFor(rule::kDriverProblem,
                  {"USB Audio", "Windows reports that it does not work", "99"})}}}},
  });
}

// Without a sound server or endpoints (plain ALSA), the first mixer's lines tell the levels; with
// one, they are the same device seen through a plug-in, or a mixer whose values Wine never
// fills, and stay silent.
TEST(SoundRules, TheMixerLinesSpeakOnlyWhereTheSystemTellsNoLevels) {
  // Starts from empty facts, not healthy(), because a server or a default output with levels would
  // silence the mixer rules.
  RunFacts facts;
  facts.soundDeviceNames = std::vector<std::string>{"HDA Intel PCH"};
  facts.mixerName = "HDA Intel PCH";
  // The third value mutes this line, which gives kOutputMuted; in the next line the fourth value
  // gives kWaveSilent. Each unset value is unknown and adds no finding.
  facts.outputLines = {{"Master", "", true, std::nullopt}};
  facts.playbackLines = {{"PCM", "Master", std::nullopt, true}};
  SoundDevice card;
  // A card carries no levels here, so its presence does not stop the mixer lines from being
  // judged.
  card.layer = SoundLayer::Card;
  card.id = "hw:0";
  card.name = "HDA Intel PCH";
  card.otherNames = {"PCH"};
  facts.sound.emplace().devices.push_back(card);
  EXPECT_EQ(soundFindings(facts),
            (std::map<std::string, std::vector<std::string>>{
                {std::string(rule::kOutputMuted),
                 {textFor(rule::kOutputMuted, {"Master", "HDA Intel PCH"})}},
                {std::string(rule::kWaveSilent),
                 {textFor(rule::kWaveSilent, {"PCM", "Master", "HDA Intel PCH"})}}}));

  // The mixer lines stay as they were. Adding an endpoint, even one given no levels, is enough to
  // silence both findings.
  SoundDevice endpoint;
  endpoint.layer = SoundLayer::Endpoint;
  endpoint.name = "Speakers (Wine)";
  endpoint.isDefault = true;
  facts.sound->devices.push_back(endpoint);
  EXPECT_TRUE(soundFindings(facts).empty());
}

TEST(SoundRules, PercentagesAreShownAsTheNearestWholeNumber) {
  struct Row {
    double percent;
    std::uint64_t shown;
  };
  // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Values below zero
  // are shown as 0, as the result is unsigned.
  for (const Row& row : std::vector<Row>{
           {4.9, 5}, {4.4, 4}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {99.6, 100}, {-3, 0}, {0, 0}}) {
    EXPECT_EQ(sound_rules::shownPercent(row.percent), row.shown) << row.percent;
  }
}

}  // namespace
}  // namespace profiler
