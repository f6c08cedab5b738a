#pragma once

#include "platform/linux/file_root.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

/// The sound server through libpulse (PulseAudio, and PipeWire's pulse server, both speak it),
/// loaded when first asked; the ALSA cards from proc/asound; who holds a PCM device open; whether
/// the account may open dev/snd/*. The server is asked, changed and played on, on the running
/// system only.
class PosixSoundSystem final : public SoundSystem {
 public:
  explicit PosixSoundSystem(FileRoot root = {});
  SoundSurvey survey() override;
  /// Through the sound server when one should be there, else ALSA's default device or the card.
  Status play(const std::string& id, const PcmSound& sound) override;
  /// A server's sink or source; a card seen by the kernel alone is not changed.
  Status setMuted(const SoundDevice& device, bool muted) override;
  Status setChannelPercent(const SoundDevice& device, const std::vector<double>& percent) override;

 private:
  FileRoot root_;
};

}  // namespace profiler
