#pragma once

#include "platform/linux/file_root.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

/// The sound server through libpulse (PulseAudio, and PipeWire's pulse server, both speak it),
/// loaded when first asked; the ALSA cards from proc/asound; who holds a PCM device open; whether
/// the account may open dev/snd/*. The server is asked on the running system only.
class PosixSoundSystem final : public SoundSystem {
 public:
  explicit PosixSoundSystem(FileRoot root = {});
  SoundSurvey survey() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
