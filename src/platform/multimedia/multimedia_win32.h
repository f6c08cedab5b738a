/*
 * Answers questions about sound devices and mixer lines by passing each one to winmm. The class
 * keeps no state of its own: a MixerHandle is the winmm handle itself, so the line and control
 * methods need one that openMixer returned and closeMixer has not yet taken. Line ids and control
 * ids found through one method feed the next, down to controlValues and setControlValues.
 */
#pragma once

#include "platform/multimedia/multimedia.h"

namespace profiler {

/// The multimedia service on winmm, call for call.
class Win32Multimedia final : public Multimedia {
 public:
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
};

}  // namespace profiler
