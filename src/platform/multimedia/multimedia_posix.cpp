/*
 * Presents ALSA in the shape of winmm. Devices are counted, named and opened by their position in
 * lists that are rebuilt from the system at each question, so a position holds only while the
 * devices stay the same. Opening a mixer records the facts of its simple elements in an
 * alsa::MixerModel and keeps the element pointers in the same order, so that an element number
 * means the same in both. Calls on an open mixer pass their handle through live(), then ask the
 * model, which reaches current values through SelemValues. The helpers need alsa-lib loaded, which
 * the entry points check before using them.
 */
#include "platform/multimedia/multimedia_posix.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/alsa_library.h"
#include "platform/linux/alsa_mixer_model.h"
#include "platform/linux/sound_server_socket.h"

namespace profiler {
namespace {

// Called only once the library has loaded (each entry point checks).
const AlsaLibrary& asound() { return *alsaLibrary(); }

// An alsa-lib information structure, whose size only the library knows; zeroed, as its
// *_alloca macros do, which call the library directly.
template <class Info>
class InfoBuffer {
 public:
  // Rounds the byte count up to whole max_align_t units, so the storage is large enough and
  // aligned for whatever the structure holds. With a 32-byte unit, 100 bytes give (100 + 31) / 32
  // = 4 units, 128 bytes. The vector value-initialises them, which does the zeroing.
  explicit InfoBuffer(std::size_t size)
      : storage_((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)) {}
  // The pointer belongs to the buffer and ends with it, so the buffer must stay in scope as long
  // as the structure is used.
  Info* get() { return reinterpret_cast<Info*>(storage_.data()); }

 private:
  std::vector<std::max_align_t> storage_;
};

// The numbers come in ascending order and may have gaps, for instance 0 and 2 once card 1 is
// unplugged; callers must not take a position in the list for a card number.
std::vector<int> cards() {
  std::vector<int> found;
  // alsa-lib probes all 32 card numbers by opening their control devices; without the device
  // folder there is no card to find.
  struct stat devices {};
  if (::stat("/dev/snd", &devices) != 0 || !S_ISDIR(devices.st_mode)) return found;
  // Starting from -1 asks for the first card. After the last one the call still succeeds but sets
  // the number back to -1, so the loop has to test both the result and the number.
  int card = -1;
  while (asound().snd_card_next(&card) == 0 && card >= 0) found.push_back(card);
  return found;
}

// Gives an empty string when the library cannot name the card; the card stays in the lists all the
// same.
std::string cardName(int card) {
  char* name = nullptr;
  if (asound().snd_card_get_name(card, &name) < 0 || !name) return {};
  std::string text = name;
  // The library allocates the name for its caller, who has to free it; the copy into text must
  // come first.
  std::free(name);
  return text;
}

// The two strings differ for a card: "hw:0" is what ALSA opens, while name is what deviceName
// reports.
struct MixerDevice {
  std::string attach;  ///< the name snd_mixer_attach takes
  std::string name;
};

// The sound server's mixer, when "default" is a plugin rather than a card: it is what the desktop's
// volume control drives.
std::optional<MixerDevice> soundServerMixer() {
  // Opening "default" through the pulse plugin loads libpulse and its libraries even when no
  // server runs to answer.
  if (!findSoundServerSocket().found) return std::nullopt;
  snd_ctl_t* ctl = nullptr;
  if (asound().snd_ctl_open(&ctl, "default", 0) < 0) return std::nullopt;
  std::optional<MixerDevice> found;
  // A hardware type means "default" leads straight to a card, which mixerDevices lists anyway;
  // only a plugin earns an entry of its own, so no mixer shows up twice.
  if (asound().snd_ctl_type(ctl) != SND_CTL_TYPE_HW) {
    InfoBuffer<snd_ctl_card_info_t> buffer(asound().snd_ctl_card_info_sizeof());
    snd_ctl_card_info_t* info = buffer.get();
    std::string name = "default";
    // The name remains "default" when the information call fails or yields an empty name.
    if (asound().snd_ctl_card_info(ctl, info) >= 0 && *asound().snd_ctl_card_info_get_name(info)) {
      name = asound().snd_ctl_card_info_get_name(info);
    }
    found = MixerDevice{"default", name};
  }
  // Reached on each path after a successful open. The name was copied into a std::string, so
  // nothing still points into the library's structures.
  asound().snd_ctl_close(ctl);
  return found;
}

// The order defines the mixer numbers. With a sound server and cards 0 and 2, mixer 0 is
// "default", 1 is "hw:0" and 2 is "hw:2"; without the server "hw:0" becomes mixer 0. deviceCount,
// deviceName and openMixer share this list so that their numbers agree.
std::vector<MixerDevice> mixerDevices() {
  std::vector<MixerDevice> devices;
  if (auto server = soundServerMixer()) devices.push_back(*server);
  for (int card : cards()) devices.push_back({"hw:" + std::to_string(card), cardName(card)});
  return devices;
}

// The card number is kept beside the name because openMixer turns a wave or MIDI device into the
// mixer of its card.
struct CardDevice {
  int card;
  std::string name;
};

// The caller closes the result with snd_ctl_close; null means that the card could not be opened.
snd_ctl_t* openCard(int card) {
  snd_ctl_t* ctl = nullptr;
  if (asound().snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0) return nullptr;
  return ctl;
}

// A card that cannot be opened is passed over, so the devices of later cards move up to lower
// positions rather than leaving a hole.
std::vector<CardDevice> waveDevices(snd_pcm_stream_t stream) {
  std::vector<CardDevice> devices;
  for (int card : cards()) {
    snd_ctl_t* ctl = openCard(card);
    if (!ctl) continue;
    std::string prefix = cardName(card) + ": ";
    InfoBuffer<snd_pcm_info_t> buffer(asound().snd_pcm_info_sizeof());
    snd_pcm_info_t* info = buffer.get();
    // As with the cards, -1 asks for the first device and comes back after the last.
    int device = -1;
    while (asound().snd_ctl_pcm_next_device(ctl, &device) == 0 && device >= 0) {
      // The structure carries both question and answer: device, subdevice and direction have to be
      // set before snd_ctl_pcm_info fills in the rest.
      asound().snd_pcm_info_set_device(info, static_cast<unsigned>(device));
      asound().snd_pcm_info_set_subdevice(info, 0);
      asound().snd_pcm_info_set_stream(info, stream);
      // The query fails for a device that lacks this direction, which is how a playback-only
      // device is kept out of the wave-in list.
      if (asound().snd_ctl_pcm_info(ctl, info) >= 0)
        devices.push_back({card, prefix + asound().snd_pcm_info_get_name(info)});
    }
    asound().snd_ctl_close(ctl);
  }
  return devices;
}

// Lists one entry per subdevice, where waveDevices lists one per device: a port with 16 subdevices
// in this direction takes 16 positions.
std::vector<CardDevice> midiDevices(snd_rawmidi_stream_t stream) {
  std::vector<CardDevice> devices;
  for (int card : cards()) {
    snd_ctl_t* ctl = openCard(card);
    if (!ctl) continue;
    InfoBuffer<snd_rawmidi_info_t> buffer(asound().snd_rawmidi_info_sizeof());
    snd_rawmidi_info_t* info = buffer.get();
    int device = -1;
    while (asound().snd_ctl_rawmidi_next_device(ctl, &device) == 0 && device >= 0) {
      asound().snd_rawmidi_info_set_device(info, static_cast<unsigned>(device));
      asound().snd_rawmidi_info_set_subdevice(info, 0);
      asound().snd_rawmidi_info_set_stream(info, stream);
      // Subdevice 0 is asked first only to learn the number of subdevices; a failure here means
      // that the device has nothing in this direction.
      if (asound().snd_ctl_rawmidi_info(ctl, info) < 0) continue;
      // Read into a local before the loop, because each query in the loop overwrites the
      // structure.
      unsigned count = asound().snd_rawmidi_info_get_subdevices_count(info);
      for (unsigned sub = 0; sub < count; ++sub) {
        asound().snd_rawmidi_info_set_subdevice(info, sub);
        if (asound().snd_ctl_rawmidi_info(ctl, info) < 0) continue;
        std::string name = asound().snd_rawmidi_info_get_subdevice_name(info);
        // Subdevices without a name of their own take the device's, so several entries can bear
        // the same name.
        if (name.empty()) name = asound().snd_rawmidi_info_get_name(info);
        devices.push_back({card, name});
      }
    }
    asound().snd_ctl_close(ctl);
  }
  return devices;
}

// No value means a kind without a list here, while an empty list means a known kind with no device
// present. kMixer also falls to the default case, so callers handle it before coming here.
std::optional<std::vector<CardDevice>> devicesOfKind(std::uint32_t kind) {
  switch (kind) {
    case device_kind::kWaveOut:
      return waveDevices(SND_PCM_STREAM_PLAYBACK);
    case device_kind::kWaveIn:
      return waveDevices(SND_PCM_STREAM_CAPTURE);
    case device_kind::kMidiOut:
      return midiDevices(SND_RAWMIDI_STREAM_OUTPUT);
    case device_kind::kMidiIn:
      return midiDevices(SND_RAWMIDI_STREAM_INPUT);
    default:
      return std::nullopt;
  }
}

// Gathers what one direction of an element can do. The "common" questions take no direction, since
// they tell whether playback and capture share one control; both sides therefore get the same
// answer.
alsa::ElementSide sideOf(snd_mixer_elem_t* e, alsa::Direction d) {
  alsa::ElementSide s;
  const bool playback = d == alsa::Direction::Playback;
  s.volume = playback ? asound().snd_mixer_selem_has_playback_volume(e)
                      : asound().snd_mixer_selem_has_capture_volume(e);
  s.commonVolume = asound().snd_mixer_selem_has_common_volume(e);
  s.switchControl = playback ? asound().snd_mixer_selem_has_playback_switch(e)
                             : asound().snd_mixer_selem_has_capture_switch(e);
  s.commonSwitch = asound().snd_mixer_selem_has_common_switch(e);
  // Exclusive switches, where turning one capture source on turns others off, exist in ALSA for
  // capture alone, so the playback side stays false.
  s.switchExclusive = !playback && asound().snd_mixer_selem_has_capture_switch_exclusive(e);
  // SND_MIXER_SCHN_LAST is itself a valid channel, hence the <=. A stereo element ends with
  // channels 0 and 1, front left and front right.
  for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch) {
    auto channel = static_cast<snd_mixer_selem_channel_id_t>(ch);
    if (playback ? asound().snd_mixer_selem_has_playback_channel(e, channel)
                 : asound().snd_mixer_selem_has_capture_channel(e, channel)) {
      s.channels.push_back(ch);
    }
  }
  if (s.volume) {
    long min = 0, max = 0;
    int err = playback ? asound().snd_mixer_selem_get_playback_volume_range(e, &min, &max)
                       : asound().snd_mixer_selem_get_capture_volume_range(e, &min, &max);
    // If the range cannot be read, minimum and maximum keep the defaults of ElementSide.
    if (err >= 0) {
      s.minimum = min;
      s.maximum = max;
    }
  }
  return s;
}

// Copies what describes an element, not its present volume, switch or item; those are read through
// SelemValues at each request.
alsa::Element factsOf(snd_mixer_elem_t* e) {
  alsa::Element facts;
  facts.name = asound().snd_mixer_selem_get_name(e);
  facts.index = asound().snd_mixer_selem_get_index(e);
  facts.active = asound().snd_mixer_selem_is_active(e);
  facts.playback = sideOf(e, alsa::Direction::Playback);
  facts.capture = sideOf(e, alsa::Direction::Capture);
  facts.enumerated = asound().snd_mixer_selem_is_enumerated(e);
  facts.enumCapture = asound().snd_mixer_selem_is_enum_capture(e);
  if (facts.enumerated) {
    int items = asound().snd_mixer_selem_get_enum_items(e);
    for (int i = 0; i < items; ++i) {
      // The buffer is zeroed and the library is offered one byte less than its size, so the text
      // is terminated even when a name fills all 127 characters.
      char name[128] = {};
      // Stops at the first failure instead of skipping it, so that a position in enumItems remains
      // ALSA's item number.
      if (asound().snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(i), sizeof name - 1,
                                                      name) < 0)
        break;
      facts.enumItems.emplace_back(name);
    }
  }
  return facts;
}

/// The element values of one open mixer through the simple-element calls.
class SelemValues final : public alsa::ElementValues {
 public:
  // Holds a reference to the open mixer's element list, so an object of this class must not
  // outlive that OpenMixer; the callers make one per request.
  explicit SelemValues(std::vector<snd_mixer_elem_t*>& elements) : elements_(elements) {}

  // The element number is a position in elements_ and is not checked here. An ALSA error gives no
  // value, which keeps it apart from a volume of 0.
  std::optional<long> volume(std::size_t element, alsa::Direction d, int channel) override {
    long value = 0;
    auto ch = static_cast<snd_mixer_selem_channel_id_t>(channel);
    int err = d == alsa::Direction::Playback
                  ? asound().snd_mixer_selem_get_playback_volume(elements_[element], ch, &value)
                  : asound().snd_mixer_selem_get_capture_volume(elements_[element], ch, &value);
    if (err < 0) return std::nullopt;
    return value;
  }
  // The value goes to ALSA in the element's own units, between the minimum and maximum that sideOf
  // read; no scaling happens here.
  bool setVolume(std::size_t element, alsa::Direction d, int channel, long value) override {
    auto ch = static_cast<snd_mixer_selem_channel_id_t>(channel);
    return (d == alsa::Direction::Playback
                ? asound().snd_mixer_selem_set_playback_volume(elements_[element], ch, value)
                : asound().snd_mixer_selem_set_capture_volume(elements_[element], ch, value)) >= 0;
  }
  std::optional<bool> switchOn(std::size_t element, alsa::Direction d, int channel) override {
    int value = 0;
    auto ch = static_cast<snd_mixer_selem_channel_id_t>(channel);
    int err = d == alsa::Direction::Playback
                  ? asound().snd_mixer_selem_get_playback_switch(elements_[element], ch, &value)
                  : asound().snd_mixer_selem_get_capture_switch(elements_[element], ch, &value);
    if (err < 0) return std::nullopt;
    return value != 0;
  }
  // Writes all channels in one call, although switchOn reads them one at a time.
  bool setSwitchAll(std::size_t element, alsa::Direction d, bool on) override {
    return (d == alsa::Direction::Playback
                ? asound().snd_mixer_selem_set_playback_switch_all(elements_[element], on ? 1 : 0)
                : asound().snd_mixer_selem_set_capture_switch_all(elements_[element],
                                                                  on ? 1 : 0)) >= 0;
  }
  // Front left speaks for the whole element, matching setEnumItem, which gives its channels the
  // same item.
  std::optional<unsigned> enumItem(std::size_t element) override {
    unsigned item = 0;
    if (asound().snd_mixer_selem_get_enum_item(elements_[element], SND_MIXER_SCHN_FRONT_LEFT,
                                               &item) < 0) {
      return std::nullopt;
    }
    return item;
  }
  bool setEnumItem(std::size_t element, unsigned item) override {
    bool ok = true;
    for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch) {
      auto channel = static_cast<snd_mixer_selem_channel_id_t>(ch);
      if (!asound().snd_mixer_selem_has_playback_channel(elements_[element], channel)) continue;
      // The call stands before "&& ok" so that it runs even after an earlier failure: if front
      // left is refused, front right is still set and the answer is false.
      ok = asound().snd_mixer_selem_set_enum_item(elements_[element], channel, item) >= 0 && ok;
    }
    return ok;
  }

 private:
  std::vector<snd_mixer_elem_t*>& elements_;
};

// Shared by deviceName and openMixer; deviceCount has no way to report an error and answers 0
// instead.
PlatformError noLibrary() {
  return failure(ErrorKind::NotSupported, "alsa-lib (libasound.so.2) is not installed");
}

// Takes the negative code that the ALSA call returned. It asks the library for the words, so it
// cannot serve when the library is absent.
PlatformError alsaFailure(const std::string& what, int err) {
  return failure(ErrorKind::Failed, what + ": " + asound().snd_strerror(err));
}

}  // namespace

// Owns one ALSA mixer. The element pointers belong to that mixer and end when it is closed. The
// model is optional because it can be built only after the elements are loaded; openMixer fills it
// before storing the object, so live() never hands out one without a model.
struct PosixMultimedia::OpenMixer {
  snd_mixer_t* mixer = nullptr;
  std::vector<snd_mixer_elem_t*> elements;
  std::optional<alsa::MixerModel> model;
  ~OpenMixer() {
    if (mixer) asound().snd_mixer_close(mixer);
  }
};

// Constructor and destructor are defined here because the map's unique_ptr needs the complete
// OpenMixer to delete it, and the header only declares that type.
PosixMultimedia::PosixMultimedia() = default;
PosixMultimedia::~PosixMultimedia() = default;

void PosixMultimedia::prepare() { alsaLibrary(); }

std::uint32_t PosixMultimedia::deviceCount(std::uint32_t kind) {
  if (alsaLibrary() == nullptr) return 0;
  if (kind == device_kind::kMixer) return static_cast<std::uint32_t>(mixerDevices().size());
  auto devices = devicesOfKind(kind);
  return devices ? static_cast<std::uint32_t>(devices->size()) : 0;
}

Expected<std::string> PosixMultimedia::deviceName(std::uint32_t kind, std::uint32_t index) {
  if (alsaLibrary() == nullptr) return noLibrary();
  if (kind == device_kind::kMixer) {
    auto devices = mixerDevices();
    if (index >= devices.size()) return failure(ErrorKind::NotFound, "no such mixer");
    return devices[index].name;
  }
  auto devices = devicesOfKind(kind);
  if (!devices || index >= devices->size()) return failure(ErrorKind::NotFound, "no such device");
  return (*devices)[index].name;
}

// With kMixer, id is a position in mixerDevices(); with another kind it is a position in that
// kind's list, and the mixer is that of the device's card. If the wave outputs lie on cards 0, 0
// and 2, id 2 with kWaveOut attaches "hw:2".
Expected<MixerHandle> PosixMultimedia::openMixer(std::uint32_t id, std::uint32_t openFlags) {
  if (alsaLibrary() == nullptr) return noLibrary();
  std::string attach;
  if (openFlags == device_kind::kMixer) {
    auto devices = mixerDevices();
    if (id >= devices.size()) return failure(ErrorKind::NotFound, "no such mixer");
    attach = devices[id].attach;
  } else {
    auto devices = devicesOfKind(openFlags);
    if (!devices || id >= devices->size()) return failure(ErrorKind::NotFound, "no such device");
    attach = "hw:" + std::to_string((*devices)[id].card);
  }

  // Held by unique_ptr from the start, so each failing return below closes the mixer through
  // ~OpenMixer.
  auto open = std::make_unique<OpenMixer>();
  int err = asound().snd_mixer_open(&open->mixer, 0);
  if (err < 0) {
    // Keeps the destructor from closing a mixer that was never opened.
    open->mixer = nullptr;
    return alsaFailure("snd_mixer_open", err);
  }
  // The order is ALSA's: attach the card, register the simple-element class, then load. Loading
  // creates the elements, and without the registered class there would be no simple elements to
  // walk.
  if ((err = asound().snd_mixer_attach(open->mixer, attach.c_str())) < 0)
    return alsaFailure(attach, err);
  if ((err = asound().snd_mixer_selem_register(open->mixer, nullptr, nullptr)) < 0) {
    return alsaFailure("snd_mixer_selem_register", err);
  }
  if ((err = asound().snd_mixer_load(open->mixer)) < 0) return alsaFailure("snd_mixer_load", err);

  std::vector<alsa::Element> facts;
  for (snd_mixer_elem_t* e = asound().snd_mixer_first_elem(open->mixer); e;
       e = asound().snd_mixer_elem_next(e)) {
    // Both lists grow together in one pass, which keeps a model element's number valid as an index
    // into elements.
    open->elements.push_back(e);
    facts.push_back(factsOf(e));
  }
  open->model.emplace(facts);
  // Handles count upward and closing does not give a number back, so a handle kept after
  // closeMixer is not taken for a newer mixer.
  MixerHandle handle = nextHandle_++;
  open_[handle] = std::move(open);
  return handle;
}

// Erasing destroys the OpenMixer, whose destructor closes the ALSA mixer. An unknown handle does
// nothing.
void PosixMultimedia::closeMixer(MixerHandle mixer) { open_.erase(mixer); }

// Handling the events refreshes the values alsa-lib keeps in memory, so changes made by other
// programs show in the reads that follow. The map still owns the result, which is valid until
// closeMixer. On failure the entry stays in the map, and the caller still has to close it.
Expected<PosixMultimedia::OpenMixer*> PosixMultimedia::live(MixerHandle mixer) {
  auto it = open_.find(mixer);
  if (it == open_.end()) return failure(ErrorKind::NotFound, "no such mixer handle");
  int err = asound().snd_mixer_handle_events(it->second->mixer);
  if (err < 0) return alsaFailure("the mixer has gone away", err);
  return it->second.get();
}

Expected<std::uint32_t> PosixMultimedia::destinationCount(MixerHandle mixer) {
  auto open = live(mixer);
  if (!open) return open.error();
  return static_cast<std::uint32_t>((*open)->model->destinations().size());
}

// The line comes from the model made at opening; live() serves here to refuse a closed handle or a
// mixer that has gone.
Expected<MixerLine> PosixMultimedia::destinationLine(MixerHandle mixer, std::uint32_t destination) {
  auto open = live(mixer);
  if (!open) return open.error();
  return (*open)->model->destinationLine(destination);
}

Expected<MixerLine> PosixMultimedia::sourceLine(MixerHandle mixer, std::uint32_t destination,
                                                std::uint32_t source) {
  auto open = live(mixer);
  if (!open) return open.error();
  return (*open)->model->sourceLine(destination, source);
}

// The record count has no use here, since the model returns a single control and no array is
// offered to ALSA.
Expected<MixerControl> PosixMultimedia::lineControl(MixerHandle mixer, std::uint32_t lineId,
                                                    std::uint32_t controlType, std::uint32_t) {
  auto open = live(mixer);
  if (!open) return open.error();
  return (*open)->model->lineControl(lineId, controlType);
}

// The request goes to the model whole; the model turns control id and channels into calls on
// values, which reads from the elements that live() has just refreshed.
Expected<std::vector<std::int32_t>> PosixMultimedia::controlValues(
    MixerHandle mixer, const ControlDetailsRequest& request) {
  auto open = live(mixer);
  if (!open) return open.error();
  SelemValues values((*open)->elements);
  return (*open)->model->values(values, request);
}

Status PosixMultimedia::setControlValues(MixerHandle mixer, const ControlDetailsRequest& request,
                                         const std::vector<std::int32_t>& values) {
  auto open = live(mixer);
  if (!open) return open.error();
  SelemValues access((*open)->elements);
  return (*open)->model->setValues(access, request, values);
}

}  // namespace profiler
