#pragma once

#include <map>
#include <memory>

#include "platform/multimedia/multimedia.h"

namespace profiler {

/// The sound devices through ALSA: the mixers are the sound server's mixer (when ALSA's "default"
/// control device is a plugin such as PulseAudio's) followed by the cards; wave devices are the
/// cards' PCM devices, MIDI devices their raw MIDI subdevices. alsa-lib is loaded when a device
/// is first asked for (linux/alsa_library.h); without it there is no device.
class PosixMultimedia final : public Multimedia {
 public:
  PosixMultimedia();
  ~PosixMultimedia() override;

  void prepare() override;
  std::uint32_t deviceCount(std::uint32_t kind) override;
  Expected<std::string> deviceName(std::uint32_t kind, std::uint32_t index) override;
  Expected<MixerHandle> openMixer(std::uint32_t id, std::uint32_t openFlags) override;
  void closeMixer(MixerHandle mixer) override;
  Expected<std::uint32_t> destinationCount(MixerHandle mixer) override;
  Expected<MixerLine> destinationLine(MixerHandle mixer, std::uint32_t destination) override;
  Expected<MixerLine> sourceLine(MixerHandle mixer, std::uint32_t destination,
                                 std::uint32_t source) override;
  Expected<MixerControl> lineControl(MixerHandle mixer, std::uint32_t lineId,
                                     std::uint32_t controlType, std::uint32_t recordCount) override;
  Expected<std::vector<std::int32_t>> controlValues(MixerHandle mixer,
                                                    const ControlDetailsRequest& request) override;
  Status setControlValues(MixerHandle mixer, const ControlDetailsRequest& request,
                          const std::vector<std::int32_t>& values) override;

  struct OpenMixer;

 private:
  /// The open mixer, after taking in its pending events; fails when it has gone away.
  Expected<OpenMixer*> live(MixerHandle mixer);

  std::map<MixerHandle, std::unique_ptr<OpenMixer>> open_;
  MixerHandle nextHandle_ = 0x10000;
};

}  // namespace profiler
