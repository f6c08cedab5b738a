#pragma once

#include "platform/sound_system/sound_system.h"

namespace profiler {

/// The Core Audio endpoints (IMMDeviceEnumerator, IAudioEndpointVolume), the audio service's
/// state from the service control manager, and the sound devices' problem codes.
class Win32SoundSystem final : public SoundSystem {
 public:
  SoundSurvey survey() override;
};

}  // namespace profiler
