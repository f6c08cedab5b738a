#pragma once
// The sound server's own view of its devices, asked through libpulse within a bound: the server's
// name and defaults, its sinks and sources (monitors left out), and its cards. The asking copies
// what libpulse hands over into plain values; turning them into sound devices is a function of
// those values alone, so that it is tested without a server.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/pulse_library.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

/// A sink (playback) or a source (recording) as the server lists it.
struct PulseDevice {
  SoundFlow flow = SoundFlow::Playback;
  std::string name;         ///< "alsa_output.pci-0000_00_1f.3.analog-stereo"
  std::string description;  ///< "Built-in Audio Analog Stereo": what the desktop shows
  bool muted = false;
  std::vector<double> channelPercent;  ///< of PA_VOLUME_NORM, one per channel
  std::uint32_t sampleRate = 0;
  std::optional<std::uint32_t> card;  ///< the card's index, when it belongs to one
  bool unplugged = false;             ///< its active port says nothing is plugged in
};

struct PulseCardProfile {
  std::string name;  ///< "output:analog-stereo", "off"
  std::uint32_t sinks = 0;
  std::uint32_t sources = 0;
  bool unavailable = false;  ///< the server says it cannot be used now (nothing plugged in)
};

struct PulseCard {
  std::uint32_t index = 0;
  std::string name;         ///< "alsa_card.pci-0000_00_1f.3"
  std::string description;  ///< its "device.description" property; empty when it has none
  std::vector<PulseCardProfile> profiles;
  std::optional<std::size_t> activeProfile;  ///< into profiles
};

struct PulseServerView {
  std::string serverName;  ///< "pulseaudio", "PulseAudio (on PipeWire 0.3.65)"
  std::string serverVersion;
  std::string defaultSink;
  std::string defaultSource;
  std::vector<PulseDevice> devices;
  std::vector<PulseCard> cards;
};

/// What asking the server came to.
struct PulseAnswer {
  bool ready = false;    ///< the connection reached the ready state
  std::string reason;    ///< libpulse's text for why it did not, or for what it could not list
  PulseServerView view;  ///< what it listed; a list it did not finish is left empty
};

/// Connects to the server the environment names (never starting one) and asks it everything,
/// returning when it has answered, has failed, or `bound` has passed in all.
PulseAnswer askPulseServer(const PulseLibrary& pulse, std::chrono::milliseconds bound);

/// "PipeWire" when the pulse server is PipeWire's, else "PulseAudio".
std::string pulseServerProduct(std::string_view serverName);

/// The server's sinks and sources as sound devices of layer Server, and its cards whose active
/// profile plays nothing ("off") as disabled devices.
std::vector<SoundDevice> pulseSoundDevices(const PulseServerView& view);

}  // namespace profiler
