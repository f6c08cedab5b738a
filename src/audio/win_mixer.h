#pragma once
// clsWinMixer: the system's one access to the sound devices. Counts and names the devices of the
// five kinds, opens one mixer at a time and reads and writes its lines' volume, mute and source
// selection. Every member asks the platform afresh; a failing call yields the member's fixed
// failure value, never an error. Names show their control characters as escapes (visibleText).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/multimedia/multimedia.h"

namespace profiler {

class clsWinMixer {
 public:
  /// Without a multimedia service there are no devices and no mixer opens.
  explicit clsWinMixer(Multimedia& multimedia);
  /// Closes the open mixer.
  ~clsWinMixer();
  clsWinMixer(const clsWinMixer&) = delete;
  clsWinMixer& operator=(const clsWinMixer&) = delete;

  /// 0 for a code other than the five device kinds.
  std::int32_t DeviceCount(std::int32_t devmode);
  /// The product name up to its first NUL, blanks kept; empty when it cannot be had.
  std::string DeviceName(std::int32_t Index, std::int32_t devmode);
  /// Closes the open mixer, then opens mixer `devid` or the mixer of device `devid` of the kind
  /// `openas`. True when a mixer is now open.
  bool DeviceOpen(std::int32_t devid, std::int32_t openas);
  void DeviceClose();

  // Line members. Failure values: -1 for numbers, empty names; see each member for Booleans.
  std::int32_t DestinationCount();
  std::int32_t SourceCount(std::int32_t destination);
  std::string DestinationName(std::int32_t Index);
  std::string SourceName(std::int32_t destination, std::int32_t Index);
  std::int32_t DestinationChannels(std::int32_t destination);
  std::int32_t SourceChannels(std::int32_t destination, std::int32_t Index);

  /// False with no mixer open; True when the line has no mute control or a query fails.
  bool DestinationMute(std::int32_t Index);
  void DestinationMute(std::int32_t Index, bool blnVal);
  bool SourceMute(std::int32_t destination, std::int32_t Index);
  void SourceMute(std::int32_t destination, std::int32_t Index, bool blnVal);

  /// Percent of the volume control's range; `Channel` -1 is the largest channel. -1 when the line
  /// has no usable volume control. Throws std::out_of_range for a channel the line lacks.
  std::int32_t DestinationVolume(std::int32_t Index, std::int32_t Channel = -1);
  void DestinationVolume(std::int32_t Index, std::int32_t Channel, std::int32_t lngPercent);
  std::int32_t SourceVolume(std::int32_t destination, std::int32_t Index,
                            std::int32_t Channel = -1);
  void SourceVolume(std::int32_t destination, std::int32_t Index, std::int32_t Channel,
                    std::int32_t lngPercent);

  std::int32_t DestinationType(std::int32_t Index);
  std::int32_t SourceType(std::int32_t destination, std::int32_t Index);

  /// True with no mixer open or a failed line query; False without a selector control.
  bool SourceSelected(std::int32_t destination, std::int32_t Index);
  /// Makes source `Index` the only selected one, whatever `blnVal` says.
  void SourceSelected(std::int32_t destination, std::int32_t Index, bool blnVal);

  /// The text before the first NUL, without leading and trailing spaces.
  static std::string StripNull(std::string_view text);

 private:
  Expected<MixerLine> destinationLine(std::int32_t destination);
  Expected<MixerLine> sourceLine(std::int32_t destination, std::int32_t source);
  bool lineMute(const Expected<MixerLine>& line);
  void setLineMute(const Expected<MixerLine>& line, bool muted);
  std::int32_t lineVolume(const Expected<MixerLine>& line, std::int32_t Channel);
  void setLineVolume(const Expected<MixerLine>& line, std::int32_t Channel,
                     std::int32_t lngPercent);

  Multimedia& multimedia_;
  MixerHandle hMixer = 0;
};

}  // namespace profiler
