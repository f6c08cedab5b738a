#pragma once
// The sound system's own view of its devices: what a user picks in the desktop's sound settings
// (PulseAudio or PipeWire's sinks and sources, ALSA's cards; Windows' Core Audio endpoints), with
// their state and levels, and the health of what plays the sound (the sound server, the audio
// service, the drivers). The findings read it; the Mixer tab keeps to the winmm-shaped mixers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/expected.h"

namespace profiler {

enum class SoundFlow { Playback, Recording };

enum class SoundDeviceState {
  Active,     ///< there and usable
  Unplugged,  ///< known to the system, but nothing is plugged in (a jack, a USB interface)
  Disabled,   ///< switched off by the user or an administrator
  Absent,     ///< known to the system from before, its hardware gone
};

/// Which part of the system a device was seen through.
enum class SoundLayer {
  Server,    ///< the sound server (PulseAudio or PipeWire's pulse server)
  Card,      ///< an ALSA card, seen by the kernel
  Endpoint,  ///< a Windows Core Audio endpoint
};

struct SoundDevice {
  SoundLayer layer = SoundLayer::Server;
  std::string id;    ///< the system's own key: a sink's or source's name, "hw:1", an endpoint id
  std::string name;  ///< as the user sees it: a sink's description, a card's long name, an
                     ///< endpoint's friendly name
  std::vector<std::string> otherNames;  ///< other names the system gives it (the sink's name,
                                        ///< the card's short name and id)
  SoundFlow flow = SoundFlow::Playback;
  bool isDefault = false;  ///< the system's default output or input of its flow
  SoundDeviceState state = SoundDeviceState::Active;
  std::optional<bool> muted;  ///< unset: no mute switch, or its state could not be read
  /// Each channel's volume in per cent of the normal full level (a sound server allows more than
  /// 100); unset: no volume control, or a value that could not be read.
  std::optional<std::vector<double>> channelPercent;
  std::optional<std::uint32_t> sampleRate;  ///< Hz, where the system tells it
};

/// A process that holds a sound device open. On Linux the sound server itself (pulseaudio,
/// pipewire) holds the cards it plays through, as it should; so may JACK (jackd).
struct SoundDeviceHolder {
  std::string device;           ///< the name the device is known by (a card's long name)
  std::uint32_t processId = 0;  ///< 0: held, by a process this one cannot see (another container)
  std::string program;          ///< the holding program's name; empty when it cannot be read
};

/// A sound device whose driver reports a problem (Windows: a device-manager problem code).
struct SoundDriverProblem {
  std::string device;
  std::uint32_t code = 0;  ///< CM_PROB_*
};

struct SoundServerHealth {
  std::string name;  ///< "PulseAudio", "PipeWire", "Windows Audio"
  /// A system service (Windows Audio) rather than a server of the user's session.
  bool isService = false;
  bool expected = false;  ///< a socket, a setting or the system says it should be there
  bool answers = false;
  /// Why it did not answer, as the system says it ("Connection refused", "Timeout"); when it
  /// answers, what it could not list in time, if anything (those devices are then left out).
  std::string reason;
};

struct SoundSurvey {
  std::vector<SoundDevice> devices;
  /// False when the system could not be asked for its devices (Core Audio could not be had): an
  /// empty list then says nothing, not that there are none.
  bool devicesListed = true;
  /// Unset: the system has no sound server or service to ask (plain ALSA), or it could not be
  /// asked.
  std::optional<SoundServerHealth> server;
  /// Whether the account may open the sound device nodes (/dev/snd/*); unset where there are
  /// none or it does not apply.
  std::optional<bool> mayOpenDevices;
  std::vector<SoundDeviceHolder> holders;
  std::vector<SoundDriverProblem> driverProblems;
};

/// Interleaved signed 16-bit samples to play.
struct PcmSound {
  std::uint32_t rate = 48000;  ///< frames a second
  std::uint32_t channels = 2;
  std::vector<std::int16_t> samples;
};

class SoundSystem {
 public:
  virtual ~SoundSystem() = default;
  /// What the sound system says now. A part it could not be asked is left out, never guessed.
  virtual SoundSurvey survey() = 0;

  /// Plays `sound` on the output a survey named by `id` (the default output when empty) and
  /// returns once it has played; a failure says why (busy, absent, no server).
  virtual Status play(const std::string& id, const PcmSound& sound) {
    (void)id;
    (void)sound;
    return failure(ErrorKind::NotSupported, "this system cannot play a sound here");
  }
  /// Mutes or unmutes a device of the survey.
  virtual Status setMuted(const SoundDevice& device, bool muted) {
    (void)device;
    (void)muted;
    return failure(ErrorKind::NotSupported, "this system cannot change a device here");
  }
  /// Sets each channel's volume, in per cent of the normal full level.
  virtual Status setChannelPercent(const SoundDevice& device, const std::vector<double>& percent) {
    (void)device;
    (void)percent;
    return failure(ErrorKind::NotSupported, "this system cannot change a device here");
  }
};

}  // namespace profiler
