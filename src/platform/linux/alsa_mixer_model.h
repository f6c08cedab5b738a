#pragma once
// The winmm view of one ALSA simple mixer: its elements become a speakers destination (Master and
// the other playback elements as sources) and a recording destination (the capture elements, with
// the capture-source selector as its multiplexer). Built from plain element facts and served
// through an element-value interface, so it is tested on fake element lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/expected.h"
#include "platform/multimedia/multimedia.h"

namespace profiler::alsa {

enum class Direction { Playback, Capture };

/// What one direction of an element offers.
struct ElementSide {
  bool volume = false;
  bool commonVolume = false;
  bool switchControl = false;
  bool commonSwitch = false;
  bool switchExclusive = false;
  std::vector<int> channels;  ///< the present ALSA channel numbers, in order
  long minimum = 0;
  long maximum = 0;
};

/// The facts of one simple mixer element, in alsa-lib's order.
struct Element {
  std::string name;
  unsigned index = 0;
  bool active = true;
  ElementSide playback;
  ElementSide capture;
  bool enumerated = false;
  bool enumCapture = false;
  std::vector<std::string> enumItems;
};

/// Values of the elements, by their position in the element list.
class ElementValues {
 public:
  virtual ~ElementValues() = default;
  virtual std::optional<long> volume(std::size_t element, Direction d, int channel) = 0;
  virtual bool setVolume(std::size_t element, Direction d, int channel, long value) = 0;
  virtual std::optional<bool> switchOn(std::size_t element, Direction d, int channel) = 0;
  virtual bool setSwitchAll(std::size_t element, Direction d, bool on) = 0;
  virtual std::optional<unsigned> enumItem(std::size_t element) = 0;
  /// Sets the item on every channel.
  virtual bool setEnumItem(std::size_t element, unsigned item) = 0;
};

enum class ControlRole { Volume, Mute, EnumSelector, SwitchSelector };

struct ModelControl {
  MixerControl control;
  ControlRole role = ControlRole::Volume;
  std::size_t element = 0;
  Direction direction = Direction::Playback;
  std::vector<int> channels;  ///< winmm channel k = ALSA channel channels[k]
  long rawMinimum = 0;        ///< the element's own volume range, scaled to 0..65535
  long rawMaximum = 0;
  std::vector<std::size_t> itemElements;  ///< switch selector: the element of item j
};

struct ModelLine {
  MixerLine line;
  std::vector<ModelControl> controls;
};

struct ModelDestination {
  ModelLine line;
  std::vector<ModelLine> sources;
};

/// winmm component types.
namespace component {
inline constexpr std::uint32_t kSpeakers = 4;
inline constexpr std::uint32_t kWaveIn = 7;
}  // namespace component

/// A raw element volume scaled to winmm's 0..65535, and back (clamped to the ranges).
std::int32_t toWinmmVolume(long raw, long minimum, long maximum);
long toRawVolume(std::int32_t winmm, long minimum, long maximum);

/// The component type of a source line, by its name.
std::uint32_t sourceComponentType(const std::string& name);

class MixerModel {
 public:
  explicit MixerModel(const std::vector<Element>& elements);

  const std::vector<ModelDestination>& destinations() const { return destinations_; }
  Expected<MixerLine> destinationLine(std::uint32_t destination) const;
  Expected<MixerLine> sourceLine(std::uint32_t destination, std::uint32_t source) const;
  /// A control of the line by type; a multiplexer request finds the line's selector of either kind.
  Expected<MixerControl> lineControl(std::uint32_t lineId, std::uint32_t controlType) const;
  Expected<std::vector<std::int32_t>> values(ElementValues& elements,
                                             const ControlDetailsRequest& request) const;
  Status setValues(ElementValues& elements, const ControlDetailsRequest& request,
                   const std::vector<std::int32_t>& values) const;

 private:
  const ModelLine* findLine(std::uint32_t lineId) const;
  const ModelControl* findControl(std::uint32_t controlId) const;
  void numberControls();

  std::vector<ModelDestination> destinations_;
};

}  // namespace profiler::alsa
