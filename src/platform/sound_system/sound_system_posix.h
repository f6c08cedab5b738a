#pragma once

#include "platform/sound_system/sound_system.h"

namespace profiler {

/// The sound server through libpulse (PulseAudio, and PipeWire's pulse server, both speak it),
/// loaded when first asked; the ALSA cards from /proc/asound; who holds a PCM device open; whether
/// the account may open /dev/snd/*.
class PosixSoundSystem final : public SoundSystem {
 public:
  SoundSurvey survey() override;
};

}  // namespace profiler
