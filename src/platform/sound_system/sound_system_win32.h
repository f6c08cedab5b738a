#pragma once

#include "platform/sound_system/sound_system.h"

namespace profiler {

/// The Core Audio endpoints (IMMDeviceEnumerator, IAudioEndpointVolume), the audio service's
/// state from the service control manager, and the sound devices' problem codes; an endpoint's
/// mute and levels are set through IAudioEndpointVolume, and a sound played through waveOut.
class Win32SoundSystem final : public SoundSystem {
 public:
  SoundSurvey survey() override;
  /// Through waveOut, on the wave-output device whose name matches the endpoint's.
  Status play(const std::string& id, const PcmSound& sound) override;
  Status setMuted(const SoundDevice& device, bool muted) override;
  Status setChannelPercent(const SoundDevice& device, const std::vector<double>& percent) override;
};

}  // namespace profiler
