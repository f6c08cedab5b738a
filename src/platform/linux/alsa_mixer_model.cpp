/*
 * Turns a flat list of ALSA mixer elements into the destinations, source lines and controls of a
 * winmm-style mixer, and translates control values between the two. The constructor sorts the
 * elements by direction, builds a speakers and a recording destination where there are elements
 * for them, and numbers lines and controls last, because ids and counts follow from the finished
 * lists. A caller finds a line, gets a control's id through lineControl and passes that id to
 * values or setValues. Controls hold element indices, so the ElementValues handed in must number
 * its elements as the constructor's list did. Selector items run in reverse source order, and
 * building, reading and writing must agree on that.
 */
#include "platform/linux/alsa_mixer_model.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace profiler::alsa {
namespace {

constexpr std::int32_t kWinmmVolumeMaximum = 65535;

// A text shorter than the prefix is simply unequal, because substr stops at the end of the text.
bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The size test must come first: the unsigned subtraction would wrap for a shorter text, and
// substr would throw.
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

const ElementSide& side(const Element& e, Direction d) {
  return d == Direction::Playback ? e.playback : e.capture;
}

// An element that belongs to one direction only: a volume or switch of its own in that direction
// ("Mic Boost"-style common volumes belong to neither).
bool ownsDirection(const Element& e, Direction d) {
  const ElementSide& s = side(e, d);
  // Enumerated elements belong to neither direction; the constructor looks for a capture enum
  // separately. A common volume does not rule an element out if it has a switch of its own for
  // this direction.
  return e.active && !e.enumerated &&
         ((s.volume && !s.commonVolume) || (s.switchControl && !s.commonSwitch));
}

// Index 0 keeps the bare name, so elements that share a name stay apart: "Mic", then "Mic 1".
std::string lineName(const Element& e) {
  return e.index > 0 ? e.name + " " + std::to_string(e.index) : e.name;
}

std::optional<ModelControl> volumeControl(const Element& e, std::size_t element, Direction d) {
  const ElementSide& s = side(e, d);
  // A range without a single step gives no control, as there would be nothing to scale.
  if (!s.volume || s.maximum <= s.minimum) return std::nullopt;
  ModelControl c;
  // The control id stays 0 until numberControls assigns the real one.
  c.control = {0, control_type::kVolume, 0, 0, kWinmmVolumeMaximum};
  c.role = ControlRole::Volume;
  c.element = element;
  c.direction = d;
  // Channels and raw range are copied into the control, so values and setValues can scale without
  // the element list.
  c.channels = s.channels;
  c.rawMinimum = s.minimum;
  c.rawMaximum = s.maximum;
  return c;
}

// Built from a switch whose sense is the opposite: mute 1 means switch off. The inversion happens
// in values and setValues, not here.
std::optional<ModelControl> muteControl(const Element& e, std::size_t element, Direction d) {
  const ElementSide& s = side(e, d);
  if (!s.switchControl) return std::nullopt;
  ModelControl c;
  c.control = {0, control_type::kMute, 0, 0, 1};
  c.role = ControlRole::Mute;
  c.element = element;
  c.direction = d;
  c.channels = s.channels;
  return c;
}

// Without a mute control the element's switch is left to a selector, as for the recording inputs.
ModelLine elementLine(const Element& e, std::size_t element, Direction d, std::uint32_t type,
                      bool withMute) {
  ModelLine line;
  line.line.name = lineName(e);
  line.line.componentType = type;
  line.line.channels = static_cast<std::uint32_t>(side(e, d).channels.size());
  if (auto v = volumeControl(e, element, d)) line.controls.push_back(*v);
  if (withMute) {
    if (auto m = muteControl(e, element, d)) line.controls.push_back(*m);
  }
  return line;
}

// Takes its counts from the lists as they stand, so it must run after the last control or source
// has been added.
void finishLine(ModelLine& line, std::uint32_t lineId, std::size_t sources) {
  line.line.lineId = lineId;
  line.line.connections = static_cast<std::uint32_t>(sources);
  line.line.controls = static_cast<std::uint32_t>(line.controls.size());
}

std::uint32_t sourceLineId(std::uint32_t destination, std::uint32_t source) {
  // The high half is the source number plus one, which leaves 0 there to mean the destination's
  // own line. Source 0 of destination 1 becomes 0x00010001; findLine undoes this.
  return ((source + 1) << 16) | destination;
}

}  // namespace

// Linear in raw steps, as amixer's percentages are.
std::int32_t toWinmmVolume(long raw, long minimum, long maximum) {
  // An empty range would otherwise divide by zero below.
  if (maximum <= minimum) return 0;
  raw = std::clamp(raw, minimum, maximum);
  // With a range of 0 to 64, raw 32 gives 32767.5, which rounds to 32768; toRawVolume brings that
  // back to 32.
  return static_cast<std::int32_t>(
      std::lround(double(raw - minimum) * kWinmmVolumeMaximum / double(maximum - minimum)));
}

long toRawVolume(std::int32_t winmm, long minimum, long maximum) {
  winmm = std::clamp(winmm, 0, kWinmmVolumeMaximum);
  return minimum + std::lround(double(winmm) * double(maximum - minimum) / kWinmmVolumeMaximum);
}

// Guesses the type from the name, case-sensitively, and the first match wins, so the order
// matters: "Digital Mic" is a microphone because the Mic test precedes the Digital one.
// "Headphone" matches nothing and stays undefined.
std::uint32_t sourceComponentType(const std::string& name) {
  auto any = [&](std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view p) { return startsWith(name, p); });
  };
  if (any({"PCM", "Wave"})) return 0x1008;                           // WAVEOUT
  if (any({"Synth", "FM", "MIDI", "Music"})) return 0x1004;          // SYNTHESIZER
  if (any({"CD"})) return 0x1005;                                    // COMPACTDISC
  if (any({"Mic"}) || endsWith(name, "Mic")) return 0x1003;          // MICROPHONE
  if (any({"Line"})) return 0x1002;                                  // LINE
  if (any({"Aux"})) return 0x1009;                                   // AUXILIARY
  if (any({"Phone"})) return 0x1006;                                 // TELEPHONE
  if (any({"PC Speaker", "Beep"})) return 0x1007;                    // PCSPEAKER
  if (any({"IEC958", "SPDIF", "S/PDIF", "Digital"})) return 0x1001;  // DIGITAL
  if (any({"Video", "Zoom Video", "Analog"})) return 0x100A;         // ANALOG
  return 0x1000;                                                     // UNDEFINED
}

namespace {

using Indices = std::vector<std::size_t>;

// The first element of the list with that name and index 0.
Indices::const_iterator named(const std::vector<Element>& elements, const Indices& list,
                              const char* name) {
  return std::find_if(list.begin(), list.end(), [&](std::size_t i) {
    return elements[i].name == name && elements[i].index == 0;
  });
}

// The speakers: "Master" (or the first playback element) as the destination, the rest its
// sources.
ModelDestination speakersOf(const std::vector<Element>& elements, const Indices& playback) {
  // The playback list must not be empty, since front() is the fallback; the constructor checks
  // that.
  auto master = named(elements, playback, "Master");
  std::size_t main = master != playback.end() ? *master : playback.front();
  ModelDestination speakers;
  speakers.line =
      elementLine(elements[main], main, Direction::Playback, component::kSpeakers, true);
  // Sources keep the order of the element list, and their position here becomes part of their line
  // id.
  for (std::size_t i : playback) {
    if (i == main) continue;
    speakers.sources.push_back(elementLine(elements[i], i, Direction::Playback,
                                           sourceComponentType(elements[i].name), true));
  }
  return speakers;
}

// One source per item of the capture-source enum, without controls of their own, and the enum
// as the destination's selector.
void addEnumSources(const std::vector<Element>& elements, std::size_t captureEnum,
                    ModelDestination& recording) {
  const Element& x = elements[captureEnum];
  // The sources follow the enum's own item order, while the selector's items count backwards from
  // the last one.
  for (const std::string& item : x.enumItems) {
    ModelLine source;
    source.line.name = item;
    source.line.componentType = sourceComponentType(item);
    source.line.channels = static_cast<std::uint32_t>(x.playback.channels.size());
    recording.sources.push_back(std::move(source));
  }
  ModelControl selector;
  // The item count stored here is also what values and setValues use to turn item numbers into
  // enum numbers.
  selector.control = {0, control_type::kMux, static_cast<std::uint32_t>(x.enumItems.size()), 0, 1};
  selector.role = ControlRole::EnumSelector;
  selector.element = captureEnum;
  selector.direction = Direction::Capture;
  recording.line.controls.push_back(selector);
}

// The per-input capture elements; their capture switches are the selector, so they get no mute
// control.
void addSwitchedSources(const std::vector<Element>& elements, const Indices& capture,
                        std::optional<std::size_t> main, ModelDestination& recording) {
  // Filled in step with the sources, so that position j in both means the same input.
  Indices inputs;
  for (std::size_t i : capture) {
    if (main && i == *main) continue;
    inputs.push_back(i);
    recording.sources.push_back(elementLine(elements[i], i, Direction::Capture,
                                            sourceComponentType(elements[i].name), false));
  }
  // The emptiness test is needed because all_of is true for an empty list. A single input without
  // a switch means no selector at all, since that input could not be turned off.
  bool allSwitched = !inputs.empty() &&
                     std::all_of(inputs.begin(), inputs.end(),
                                 [&](std::size_t i) { return elements[i].capture.switchControl; });
  if (!allSwitched) return;
  // Only when every switch is exclusive is the selector a mux, which picks one input; otherwise it
  // is a mixer, where several may be on.
  bool exclusive = std::all_of(inputs.begin(), inputs.end(),
                               [&](std::size_t i) { return elements[i].capture.switchExclusive; });
  ModelControl selector;
  selector.control = {0, exclusive ? control_type::kMux : control_type::kMixer,
                      static_cast<std::uint32_t>(inputs.size()), 0, 1};
  // This role works through itemElements, so the control's single element index is left unset.
  selector.role = ControlRole::SwitchSelector;
  selector.direction = Direction::Capture;
  // Item j is source S - 1 - j.
  selector.itemElements.assign(inputs.rbegin(), inputs.rend());
  recording.line.controls.push_back(selector);
}

// The recording destination: "Capture" (or the first capture element with a volume), its
// sources from the capture-source enum or from the switched inputs.
ModelDestination recordingOf(const std::vector<Element>& elements, const Indices& capture,
                             std::optional<std::size_t> captureEnum) {
  std::optional<std::size_t> main;
  if (auto it = named(elements, capture, "Capture"); it != capture.end()) {
    main = *it;
  } else if (auto withVolume =
                 std::find_if(capture.begin(), capture.end(),
                              [&](std::size_t i) { return elements[i].capture.volume; });
             withVolume != capture.end()) {
    // The first capture element with a volume stands in when none is named "Capture"; elements
    // with only a switch are left to be inputs.
    main = *withVolume;
  }
  ModelDestination recording;
  if (main) {
    recording.line =
        elementLine(elements[*main], *main, Direction::Capture, component::kWaveIn, true);
  } else {
    // With no main element the destination still needs a line to carry its sources and selector,
    // so it gets a made-up one without volume or mute.
    recording.line.line.name = "Capture";
    recording.line.line.componentType = component::kWaveIn;
    recording.line.line.channels =
        captureEnum ? std::max<std::uint32_t>(1, elements[*captureEnum].playback.channels.size())
                    : 1;
  }
  // A capture enum takes precedence: the sources are then its items, and capture elements other
  // than the main one get no line.
  if (captureEnum) {
    addEnumSources(elements, *captureEnum, recording);
  } else {
    addSwitchedSources(elements, capture, main, recording);
  }
  return recording;
}

}  // namespace

MixerModel::MixerModel(const std::vector<Element>& elements) {
  Indices playback, capture;
  std::optional<std::size_t> captureEnum;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    // An element with controls of its own in both directions goes into both lists and appears
    // under both destinations.
    if (ownsDirection(e, Direction::Playback)) playback.push_back(i);
    if (ownsDirection(e, Direction::Capture)) capture.push_back(i);
    // The first active capture enum that has items is used; later ones are ignored.
    if (e.active && e.enumCapture && !e.enumItems.empty() && !captureEnum) captureEnum = i;
  }
  // Speakers come first, so they are destination 0 when present; without playback elements the
  // recording destination takes that number.
  if (!playback.empty()) destinations_.push_back(speakersOf(elements, playback));
  if (!capture.empty() || captureEnum) {
    destinations_.push_back(recordingOf(elements, capture, captureEnum));
  }
  numberControls();
}

void MixerModel::numberControls() {
  // Numbering starts at 1, so id 0 matches no control. Ids run through a destination's own
  // controls, then those of its sources, then on to the next destination, and are unique across
  // the mixer.
  std::uint32_t next = 1;
  for (std::uint32_t d = 0; d < destinations_.size(); ++d) {
    ModelDestination& dest = destinations_[d];
    finishLine(dest.line, d, dest.sources.size());
    for (auto& c : dest.line.controls) c.control.controlId = next++;
    for (std::uint32_t s = 0; s < dest.sources.size(); ++s) {
      finishLine(dest.sources[s], sourceLineId(d, s), 0);
      for (auto& c : dest.sources[s].controls) c.control.controlId = next++;
    }
  }
}

Expected<MixerLine> MixerModel::destinationLine(std::uint32_t destination) const {
  if (destination >= destinations_.size())
    return failure(ErrorKind::NotFound, "no such destination");
  return destinations_[destination].line.line;
}

Expected<MixerLine> MixerModel::sourceLine(std::uint32_t destination, std::uint32_t source) const {
  if (destination >= destinations_.size() || source >= destinations_[destination].sources.size()) {
    return failure(ErrorKind::NotFound, "no such source");
  }
  return destinations_[destination].sources[source].line;
}

// Splits the id that sourceLineId composed: 0x00020001 is destination 1, source 1. The pointer
// refers into the model and is valid only as long as the model is.
const ModelLine* MixerModel::findLine(std::uint32_t lineId) const {
  std::uint32_t d = lineId & 0xFFFF, s = lineId >> 16;
  if (d >= destinations_.size()) return nullptr;
  // Must precede the source lookup, where s - 1 would wrap for 0 and the destination's line would
  // be reported missing.
  if (s == 0) return &destinations_[d].line;
  if (s - 1 >= destinations_[d].sources.size()) return nullptr;
  return &destinations_[d].sources[s - 1];
}

const ModelControl* MixerModel::findControl(std::uint32_t controlId) const {
  for (const auto& dest : destinations_) {
    for (const auto& c : dest.line.controls) {
      if (c.control.controlId == controlId) return &c;
    }
    for (const auto& source : dest.sources) {
      for (const auto& c : source.controls) {
        if (c.control.controlId == controlId) return &c;
      }
    }
  }
  return nullptr;
}

Expected<MixerControl> MixerModel::lineControl(std::uint32_t lineId,
                                               std::uint32_t controlType) const {
  const ModelLine* line = findLine(lineId);
  if (!line) return failure(ErrorKind::NotFound, "no such line");
  for (const ModelControl& c : line->controls) {
    // A request for a mux also accepts a selector of type mixer, so a caller finds the recording
    // selector whichever type it was given.
    bool selectorWanted =
        controlType == control_type::kMux &&
        (c.role == ControlRole::EnumSelector || c.role == ControlRole::SwitchSelector);
    if (c.control.controlType == controlType || selectorWanted) return c.control;
  }
  return failure(ErrorKind::NotFound, "the line has no such control");
}

Expected<std::vector<std::int32_t>> MixerModel::values(ElementValues& elements,
                                                       const ControlDetailsRequest& request) const {
  const ModelControl* c = findControl(request.controlId);
  if (!c) return failure(ErrorKind::NotFound, "no such control");
  const std::size_t items = std::max<std::uint32_t>(1, request.multipleItems);
  // One row of items per requested channel, zero where the control has nothing to say.
  std::vector<std::int32_t> out(std::size_t(request.channels) * items, 0);
  switch (c->role) {
    case ControlRole::Volume: {
      // Asking for one channel reads only the first; asking for four of a stereo control leaves
      // the last two at 0.
      for (std::size_t k = 0; k < out.size() && k < c->channels.size(); ++k) {
        auto v = elements.volume(c->element, c->direction, c->channels[k]);
        if (!v) return failure(ErrorKind::Failed, "volume unreadable");
        out[k] = toWinmmVolume(*v, c->rawMinimum, c->rawMaximum);
      }
      return out;
    }
    case ControlRole::Mute: {
      bool anyOn = false;
      for (int channel : c->channels) {
        auto on = elements.switchOn(c->element, c->direction, channel);
        if (!on) return failure(ErrorKind::Failed, "switch unreadable");
        anyOn = anyOn || *on;
      }
      // One mute value serves the whole control: it counts as muted only when no channel's switch
      // is on.
      std::fill(out.begin(), out.end(), anyOn ? 0 : 1);
      return out;
    }
    case ControlRole::EnumSelector: {
      auto selected = elements.enumItem(c->element);
      if (!selected) return failure(ErrorKind::Failed, "selection unreadable");
      // Item j stands for enum item n - 1 - j. With three items and enum item 0 selected, item 2
      // is set. Each requested channel repeats the same row.
      const std::size_t n = c->control.multipleItems;
      for (std::size_t j = 0; j < out.size(); ++j)
        out[j] = (j % items) + 1 + *selected == n ? 1 : 0;
      return out;
    }
    case ControlRole::SwitchSelector: {
      for (std::size_t j = 0; j < out.size() && j % items < c->itemElements.size(); ++j) {
        // Channel 0's switch speaks for the whole input, matching setValues, which sets all
        // channels together.
        auto on = elements.switchOn(c->itemElements[j % items], Direction::Capture, 0);
        if (!on) return failure(ErrorKind::Failed, "switch unreadable");
        out[j] = *on ? 1 : 0;
      }
      return out;
    }
  }
  return out;
}

Status MixerModel::setValues(ElementValues& elements, const ControlDetailsRequest& request,
                             const std::vector<std::int32_t>& values) const {
  const ModelControl* c = findControl(request.controlId);
  if (!c) return failure(ErrorKind::NotFound, "no such control");
  // The mute case reads values[0], so an empty list has to stop here.
  if (values.empty()) return failure(ErrorKind::Failed, "no values");
  auto failed = [] { return failure(ErrorKind::Failed, "the element refused the value"); };
  switch (c->role) {
    case ControlRole::Volume:
      // Channels beyond the given values keep their volume. A refusal ends the loop, with the
      // channels before it already changed.
      for (std::size_t k = 0; k < values.size() && k < c->channels.size(); ++k) {
        long raw = toRawVolume(values[k], c->rawMinimum, c->rawMaximum);
        if (!elements.setVolume(c->element, c->direction, c->channels[k], raw)) return failed();
      }
      return Done{};
    case ControlRole::Mute:
      // Only the first value counts, and 0 (not muted) turns the switch on.
      if (!elements.setSwitchAll(c->element, c->direction, values[0] == 0)) return failed();
      return Done{};
    case ControlRole::EnumSelector: {
      const std::size_t n = c->control.multipleItems;
      for (std::size_t j = 0; j < values.size() && j < n; ++j) {
        // The first nonzero value decides and later ones are ignored; if all are zero, the
        // selection stays as it is and the call still succeeds.
        if (values[j] == 0) continue;
        if (!elements.setEnumItem(c->element, static_cast<unsigned>(n - 1 - j))) return failed();
        break;
      }
      return Done{};
    }
    case ControlRole::SwitchSelector:
      // The chosen inputs first, so that an exclusive switch never leaves nothing selected.
      for (bool on : {true, false}) {
        for (std::size_t j = 0; j < values.size() && j < c->itemElements.size(); ++j) {
          // Each pass handles only the values that match it: for {0, 1} the first pass switches
          // item 1 on, the second switches item 0 off. A refusal in the first pass means nothing
          // gets switched off.
          if ((values[j] != 0) != on) continue;
          if (!elements.setSwitchAll(c->itemElements[j], Direction::Capture, on)) return failed();
        }
      }
      return Done{};
  }
  return Done{};
}

}  // namespace profiler::alsa
