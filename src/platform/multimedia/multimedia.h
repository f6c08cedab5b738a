#pragma once
// The multimedia devices and their mixers, shaped after winmm: devices counted and named per kind,
// one mixer opened by number or as the mixer of a wave or MIDI device, its lines and their
// controls queried, control values read and written. On Windows winmm itself; on Linux ALSA.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace profiler {

/// The device kinds as winmm's mixer-object flags (MIXER_OBJECTF_*).
namespace device_kind {
inline constexpr std::uint32_t kMixer = 0x00000000;
inline constexpr std::uint32_t kWaveOut = 0x10000000;
inline constexpr std::uint32_t kWaveIn = 0x20000000;
inline constexpr std::uint32_t kMidiOut = 0x30000000;
inline constexpr std::uint32_t kMidiIn = 0x40000000;
}  // namespace device_kind

/// Control types (MIXERCONTROL_CONTROLTYPE_*).
namespace control_type {
inline constexpr std::uint32_t kMute = 0x20010002;
inline constexpr std::uint32_t kVolume = 0x50030001;
inline constexpr std::uint32_t kMux = 0x70010001;
inline constexpr std::uint32_t kMixer = 0x71010001;
}  // namespace control_type

/// An open mixer; never 0.
using MixerHandle = std::uintptr_t;

/// The fields of a MIXERLINE that the system reads.
struct MixerLine {
  std::uint32_t lineId = 0;
  std::uint32_t componentType = 0;
  std::uint32_t channels = 0;
  std::uint32_t connections = 0;
  std::uint32_t controls = 0;
  std::string name;  ///< szName as the platform gives it (UTF-8)
};

/// The fields of a MIXERCONTROL that the system reads.
struct MixerControl {
  std::uint32_t controlId = 0;
  std::uint32_t controlType = 0;
  std::uint32_t multipleItems = 0;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
};

/// Which values a control-details request covers: one per channel, times the items of a
/// multiple-item control (MIXERCONTROLDETAILS cChannels and cMultipleItems).
struct ControlDetailsRequest {
  ControlDetailsRequest() = default;
  ControlDetailsRequest(std::uint32_t id, std::uint32_t channelCount, std::uint32_t items,
                        std::optional<MixerControl> record = std::nullopt)
      : controlId(id), channels(channelCount), multipleItems(items), control(record) {}

  std::uint32_t controlId = 0;
  std::uint32_t channels = 0;
  std::uint32_t multipleItems = 0;
  /// The control's record (its type and bounds), given to tell a value the driver wrote from a
  /// place it left unwritten; without it (the Mixer tab's reads) the values are those a zeroed
  /// array holds after the call, as the tab has always shown them.
  std::optional<MixerControl> control;
};

/// controlValues' failure when the call succeeded but the driver wrote no value into a place it
/// was given (Wine's wave-line controls write nothing, its destinations their first channel only):
/// the value is unknown, not 0. Told only when the request carries the control's record.
inline constexpr std::string_view kDriverGaveNoValue = "the driver gave no value";

class Multimedia {
 public:
  virtual ~Multimedia() = default;

  /// Loads what the devices are read with (on Linux, alsa-lib), so that the first question does
  /// not: loading a library on the report's own thread would wait for any library another thread
  /// is loading then, such as the HTTP library. The devices work without it.
  virtual void prepare() {}

  /// The number of devices of a kind (mixerGetNumDevs, waveOutGetNumDevs...); 0 for an unknown
  /// kind.
  virtual std::uint32_t deviceCount(std::uint32_t kind) = 0;
  /// The product name of device `index` of a kind (szPname of its capabilities).
  virtual Expected<std::string> deviceName(std::uint32_t kind, std::uint32_t index) = 0;

  /// mixerOpen: the mixer with number `id`, or the mixer of device `id` of the kind `openFlags`.
  virtual Expected<MixerHandle> openMixer(std::uint32_t id, std::uint32_t openFlags) = 0;
  virtual void closeMixer(MixerHandle mixer) = 0;
  /// cDestinations of the open mixer's capabilities.
  virtual Expected<std::uint32_t> destinationCount(MixerHandle mixer) = 0;
  /// mixerGetLineInfo of a destination line.
  virtual Expected<MixerLine> destinationLine(MixerHandle mixer, std::uint32_t destination) = 0;
  /// mixerGetLineInfo of source `source` of a destination.
  virtual Expected<MixerLine> sourceLine(MixerHandle mixer, std::uint32_t destination,
                                         std::uint32_t source) = 0;
  /// mixerGetLineControls one by type; `recordCount` records are offered and the first one is
  /// returned.
  virtual Expected<MixerControl> lineControl(MixerHandle mixer, std::uint32_t lineId,
                                             std::uint32_t controlType,
                                             std::uint32_t recordCount) = 0;
  /// mixerGetControlDetails: channels × max(1, items) signed 32-bit values; the
  /// kDriverGaveNoValue failure when the request carries the control's record and the driver
  /// left any of them unwritten.
  virtual Expected<std::vector<std::int32_t>> controlValues(
      MixerHandle mixer, const ControlDetailsRequest& request) = 0;
  /// mixerSetControlDetails with the same layout of values.
  virtual Status setControlValues(MixerHandle mixer, const ControlDetailsRequest& request,
                                  const std::vector<std::int32_t>& values) = 0;
};

}  // namespace profiler
