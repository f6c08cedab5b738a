// What the sound server lists, as sound devices; and libpulse loaded when asked. The asking
// itself is proven against real servers in sound_system_pulse_test.cpp.

#include "platform/linux/pulse_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace profiler {
namespace {

// A plain playback device with two channels at full volume, which each test then changes where it
// needs to. The flow is not set here: the tests rely on playback being the default of PulseDevice.
PulseDevice sink(std::string name, std::string description) {
  PulseDevice device;
  device.name = std::move(name);
  device.description = std::move(description);
  device.channelPercent = {100.0, 100.0};
  device.sampleRate = 48000;
  return device;
}

PulseDevice source(std::string name, std::string description) {
  PulseDevice device = sink(std::move(name), std::move(description));
  device.flow = SoundFlow::Recording;
  return device;
}

// Each device differs from the plain one in what it proves: the speakers are muted with unequal
// channels, the studio output is the default sink, the headphones lack nearly everything, and the
// microphone is the default source. Devices come out in the order they went in, which the indexes
// below depend on.
TEST(PulseSoundDevices, SinksAndSourcesAreDevicesByTheirDescriptions) {
  PulseServerView view;
  view.defaultSink = "alsa_output.usb-Focusrite";
  view.defaultSource = "alsa_input.pci-0000_00_1f.3";
  PulseDevice speakers = sink("alsa_output.pci-0000_00_1f.3", "Speakers");
  speakers.muted = true;
  speakers.channelPercent = {0.0, 100.0};
  // Ties the device to the card numbered 0 in view.cards, whose description "Built-in Audio" then
  // becomes one of its other names.
  speakers.card = 0;
  PulseDevice studio = sink("alsa_output.usb-Focusrite", "Studio_Out");
  studio.channelPercent = {4.9};
  studio.sampleRate = 96000;
  studio.card = 1;
  // An empty description, no channels and a rate of 0 all mean "not known": the name falls back to
  // the server's name for the device, and volume and rate come out without a value.
  PulseDevice headphones = sink("alsa_output.pci-0000_00_1f.3.headphones", "");
  headphones.unplugged = true;
  headphones.channelPercent.clear();
  headphones.sampleRate = 0;
  PulseDevice microphone = source("alsa_input.pci-0000_00_1f.3", "Built-in Microphone");
  microphone.card = 0;
  view.devices = {speakers, studio, headphones, microphone};
  // Neither card has an active profile, so they only lend their descriptions and add no devices of
  // their own; the result stays at four.
  view.cards = {{0, "alsa_card.pci-0000_00_1f.3", "Built-in Audio", {}, std::nullopt},
                {1, "alsa_card.usb-Focusrite", "Studio_Out", {}, std::nullopt}};

  std::vector<SoundDevice> devices = pulseSoundDevices(view);
  ASSERT_EQ(devices.size(), 4u);
  for (const SoundDevice& device : devices) EXPECT_EQ(device.layer, SoundLayer::Server);

  EXPECT_EQ(devices[0].id, "alsa_output.pci-0000_00_1f.3");
  EXPECT_EQ(devices[0].name, "Speakers");
  EXPECT_EQ(devices[0].otherNames,
            (std::vector<std::string>{"alsa_output.pci-0000_00_1f.3", "Built-in Audio"}));
  EXPECT_EQ(devices[0].flow, SoundFlow::Playback);
  EXPECT_FALSE(devices[0].isDefault);
  EXPECT_EQ(devices[0].muted, true);
  EXPECT_EQ(devices[0].channelPercent, (std::vector<double>{0.0, 100.0}));
  EXPECT_EQ(devices[0].sampleRate, 48000u);
  EXPECT_EQ(devices[0].state, SoundDeviceState::Active);

  EXPECT_EQ(devices[1].name, "Studio_Out");
  EXPECT_EQ(devices[1].otherNames, (std::vector<std::string>{"alsa_output.usb-Focusrite"}))
      << "the card's description is no other name when it is the same";
  EXPECT_TRUE(devices[1].isDefault);
  EXPECT_EQ(devices[1].muted, false);
  EXPECT_EQ(devices[1].channelPercent, (std::vector<double>{4.9})) << "never rounded here";
  EXPECT_EQ(devices[1].sampleRate, 96000u);

  EXPECT_EQ(devices[2].name, "alsa_output.pci-0000_00_1f.3.headphones") << "no description";
  EXPECT_EQ(devices[2].state, SoundDeviceState::Unplugged);
  EXPECT_FALSE(devices[2].channelPercent.has_value());
  EXPECT_FALSE(devices[2].sampleRate.has_value());
  EXPECT_FALSE(devices[2].isDefault);

  EXPECT_EQ(devices[3].name, "Built-in Microphone");
  EXPECT_EQ(devices[3].flow, SoundFlow::Recording);
  EXPECT_TRUE(devices[3].isDefault) << "the default source, not the default sink";
}

// Both the default names and the devices' own names are empty here. A bare comparison would find
// them equal and mark both devices as default, so an empty default name has to match nothing.
TEST(PulseSoundDevices, NoDefaultNamedMeansNoDefaultDevice) {
  PulseServerView view;
  view.devices = {sink("", "Nameless"), source("", "Nameless input")};
  for (const SoundDevice& device : pulseSoundDevices(view)) EXPECT_FALSE(device.isDefault);
}

// A card whose active profile is "off" has no sink or source to stand for it, so the card itself
// is listed as a disabled device.
TEST(PulseSoundDevices, ACardSwitchedOffIsADisabledDevice) {
  PulseServerView view;
  // The last value picks the active profile from the card's list. With 1 it is "off", for this
  // card and the nameless one. With 0 the card is in use, and without a value its state is
  // unknown; neither of those two is listed.
  PulseCard off{2, "alsa_card.usb-Behringer", "UMC204HD", {}, 1};
  off.profiles = {{"output:analog-stereo+input:analog-stereo", 1, 1, false}, {"off", 0, 0, false}};
  PulseCard playing{3, "alsa_card.pci-0000_00_1f.3", "Built-in Audio", off.profiles, 0};
  PulseCard unknown{4, "bluez_card.00_11_22", "", off.profiles, std::nullopt};
  PulseCard nameless{5, "alsa_card.platform-hdmi", "", off.profiles, 1};
  view.cards = {off, playing, unknown, nameless};
  std::vector<SoundDevice> devices = pulseSoundDevices(view);
  // Just the two cards that are off, in the order they were given.
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].id, "alsa_card.usb-Behringer");
  EXPECT_EQ(devices[0].name, "UMC204HD");
  EXPECT_EQ(devices[0].otherNames, (std::vector<std::string>{"alsa_card.usb-Behringer"}));
  EXPECT_EQ(devices[0].state, SoundDeviceState::Disabled);
  EXPECT_EQ(devices[0].layer, SoundLayer::Server);
  EXPECT_FALSE(devices[0].muted.has_value());
  EXPECT_FALSE(devices[0].channelPercent.has_value());
  // Without a description the card goes by the server's name for it.
  EXPECT_EQ(devices[1].name, "alsa_card.platform-hdmi");
}

// The reply of PipeWire also begins with "PulseAudio", so that word cannot decide; the mention of
// PipeWire does. An empty name falls back to PulseAudio.
TEST(PulseServerProduct, PipeWiresPulseServerSaysSoInItsName) {
  struct Case {
    const char* serverName;
    const char* product;
  };
  const Case cases[] = {{"pulseaudio", "PulseAudio"},
                        {"PulseAudio (on PipeWire 0.3.65)", "PipeWire"},
                        {"PulseAudio (on PipeWire 1.2.7)", "PipeWire"},
                        {"", "PulseAudio"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverName);
    EXPECT_EQ(pulseServerProduct(c.serverName), c.product);
  }
}

TEST(PulseLibrary, AMissingOrIncompleteLibrarySaysWhy) {
  struct Case {
    const char* file;
    const char* says;
  };
  // The two files reach different failures: the first cannot be opened, while the C maths library
  // opens but has none of the functions looked up. The message must tell which one happened.
  const Case cases[] = {{"libpulse-not-installed.so.0", "cannot be loaded"},
                        {"libm.so.6", "lacks a function"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto loaded = loadPulseLibrary(c.file);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().message.find(c.says), std::string::npos) << loaded.error().message;
  }
}

TEST(PulseLibrary, TheInstalledLibraryLoadsOnce) {
  auto pulse = pulseLibrary();
  ASSERT_TRUE(pulse.ok()) << pulse.error().message;
  // Compares the pointers inside the two results, so equality means the second call returned the
  // same loaded library.
  EXPECT_EQ(*pulseLibrary(), *pulse);
  EXPECT_EQ(std::string((*pulse)->pa_strerror(PA_ERR_CONNECTIONREFUSED)), "Connection refused");
}

}  // namespace
}  // namespace profiler
