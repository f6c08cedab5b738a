/*
 * Asks the server for its devices over one connection and turns the answers into plain values,
 * then into sound devices. Session::ask turns the loop by hand; when the connection becomes ready,
 * onState starts four requests, whose callbacks fill the lists and count pending_ down to 0. After
 * the loop the lists that arrived whole are put into the answer, which is moved out, so a Session
 * serves for one ask(). pulseSoundDevices needs no connection: it reads the finished view alone.
 */
#include "platform/linux/pulse_server.h"

#include <charconv>
#include <utility>

#include "platform/linux/pulse_connection.h"

namespace profiler {
namespace {

std::string text(const char* value) { return value != nullptr ? value : ""; }

// With PA_VOLUME_NORM at 65536, a value of 32768 gives 50, and levels above 100 are kept as they
// are. The second bound keeps the read inside volume.values whatever count the struct holds.
std::vector<double> percents(const pa_cvolume& volume) {
  std::vector<double> channels;
  for (unsigned channel = 0; channel < volume.channels && channel < PA_CHANNELS_MAX; ++channel) {
    channels.push_back(volume.values[channel] * 100.0 / PA_VOLUME_NORM);
  }
  return channels;
}

// One template serves sinks and sources, whose info structs name these fields alike. The strings
// are copied because libpulse's structs last only as long as the callback.
template <class Info>
PulseDevice deviceOf(const Info& info, SoundFlow flow) {
  PulseDevice device;
  device.flow = flow;
  device.name = text(info.name);
  device.description = text(info.description);
  device.muted = info.mute != 0;
  device.channelPercent = percents(info.volume);
  device.sampleRate = info.sample_spec.rate;
  // PA_INVALID_INDEX stands for no card and leaves `card` empty. Below, only a port reported as
  // not available makes the device unplugged; having no active port, or one of unknown
  // availability, does not.
  if (info.card != PA_INVALID_INDEX) device.card = info.card;
  device.unplugged =
      info.active_port != nullptr && info.active_port->available == PA_PORT_AVAILABLE_NO;
  return device;
}

// One connection, its main loop and what it has been told so far. libpulse calls back on this
// thread only, from within pa_mainloop_dispatch.
class Session : public PulseConnection {
 public:
  using PulseConnection::PulseConnection;

  PulseAnswer ask(std::chrono::milliseconds bound) {
    if (context_ == nullptr) return fail("the sound server's client could not be set up");
    // Set before connecting, so that no state change is missed: onState starts the requests, and
    // without it the loop would run until the deadline.
    pulse_.pa_context_set_state_callback(context_, &Session::onState, this);
    if (pulse_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      return fail(why(pulse_.pa_context_errno(context_)));
    }
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!finished()) {
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        note(why(PA_ERR_TIMEOUT));
        break;
      }
      if (pulse_.pa_mainloop_prepare(loop_, static_cast<int>(left.count())) < 0) break;
      if (pulse_.pa_mainloop_poll(loop_) < 0) break;
      if (pulse_.pa_mainloop_dispatch(loop_) < 0) break;
    }
    // A loop call that returned a negative value leaves no reason behind, so one is given here.
    // After a timeout or a failed state the earlier one stays, as note() keeps the first.
    if (!answer_.ready) note(why(PA_ERR_CONNECTIONTERMINATED));
    // A list cut short would name only some of the devices: only whole ones are told.
    for (List<PulseDevice>* list : {&sinks_, &sources_}) {
      if (!list->whole) continue;
      answer_.view.devices.insert(answer_.view.devices.end(), list->items.begin(),
                                  list->items.end());
    }
    if (cards_.whole) answer_.view.cards = std::move(cards_.items);
    return std::move(answer_);
  }

 private:
  // pending_ is 0 before the connection is ready as well, hence the test of `ready`. onState sets
  // it and starts the requests within one callback, so the loop does not see it set with requests
  // still to be started.
  bool finished() const { return failed_ || (answer_.ready && pending_ == 0); }

  PulseAnswer fail(std::string reason) {
    answer_.reason = std::move(reason);
    return std::move(answer_);
  }

  void note(std::string reason) {
    if (answer_.reason.empty()) answer_.reason = std::move(reason);
  }

  // libpulse's text for an error code; it has none for a code it does not know.
  std::string why(int error) const {
    const char* said = pulse_.pa_strerror(error);
    if (said != nullptr) return said;
    char digits[16];
    auto [end, ignored] = std::to_chars(digits, digits + sizeof digits, error);
    return "error " + std::string(digits, end);
  }

  void noteFailure() { note(why(pulse_.pa_context_errno(context_))); }

  void started(pa_operation* operation) {
    // No operation means no callback, so it is not counted: a count raised here would not come
    // down again, and ask() would wait out its bound.
    if (operation == nullptr) {
      noteFailure();
      return;
    }
    ++pending_;
    // The callbacks still come; only the handle is given back.
    pulse_.pa_operation_unref(operation);
  }

  template <class Item>
  struct List {
    std::vector<Item> items;
    bool whole = false;
  };

  // One entry of a list, or its end: eol > 0 when it is whole, < 0 when the server could not
  // give it.
  template <class Item, class Info, class Make>
  void listed(List<Item>& list, const Info* info, int eol, Make make) {
    if (eol == 0) {
      if (info != nullptr) make(list.items, *info);
      return;
    }
    // Reached at the end of a list, not for its entries: three sinks make four calls but lower
    // pending_ by one. A negative eol leaves `whole` false, and ask() then drops the entries
    // already gathered.
    --pending_;
    list.whole = eol > 0;
    if (eol < 0) noteFailure();
  }

  static void onState(pa_context* context, void* self) {
    auto& session = *static_cast<Session*>(self);
    switch (session.pulse_.pa_context_get_state(context)) {
      case PA_CONTEXT_READY:
        session.answer_.ready = true;
        session.askEverything();
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        session.failed_ = true;
        session.noteFailure();
        break;
      default:
        break;
    }
  }

  void askEverything() {
    started(pulse_.pa_context_get_server_info(context_, &Session::onServer, this));
    started(pulse_.pa_context_get_sink_info_list(context_, &Session::onSink, this));
    started(pulse_.pa_context_get_source_info_list(context_, &Session::onSource, this));
    started(pulse_.pa_context_get_card_info_list(context_, &Session::onCard, this));
  }

  static void onServer(pa_context*, const pa_server_info* info, void* self) {
    auto& session = *static_cast<Session*>(self);
    // The server's details come in a single call without an end marker, so it is counted off at
    // once, whether `info` is null or not.
    --session.pending_;
    if (info == nullptr) {
      session.noteFailure();
      return;
    }
    PulseServerView& view = session.answer_.view;
    view.serverName = text(info->server_name);
    view.serverVersion = text(info->server_version);
    view.defaultSink = text(info->default_sink_name);
    view.defaultSource = text(info->default_source_name);
  }

  static void onSink(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto& session = *static_cast<Session*>(self);
    session.listed(session.sinks_, info, eol, [](auto& items, const pa_sink_info& sink) {
      items.push_back(deviceOf(sink, SoundFlow::Playback));
    });
  }

  static void onSource(pa_context*, const pa_source_info* info, int eol, void* self) {
    auto& session = *static_cast<Session*>(self);
    session.listed(session.sources_, info, eol, [](auto& items, const pa_source_info& source) {
      // A monitor replays a sink's output; it is no input a user records from.
      if (source.monitor_of_sink == PA_INVALID_INDEX) {
        items.push_back(deviceOf(source, SoundFlow::Recording));
      }
    });
  }

  static void onCard(pa_context*, const pa_card_info* info, int eol, void* self) {
    auto& session = *static_cast<Session*>(self);
    session.listed(session.cards_, info, eol, [&session](auto& items, const pa_card_info& card) {
      items.push_back(session.cardOf(card));
    });
  }

  PulseCard cardOf(const pa_card_info& info) const {
    PulseCard card;
    card.index = info.index;
    card.name = text(info.name);
    if (info.proplist != nullptr) {
      card.description = text(pulse_.pa_proplist_gets(info.proplist, PA_PROP_DEVICE_DESCRIPTION));
    }
    for (std::uint32_t i = 0; info.profiles2 != nullptr && i < info.n_profiles; ++i) {
      const pa_card_profile_info2* profile = info.profiles2[i];
      if (profile == nullptr) break;
      // Compared by address, as active_profile2 points to one of these entries. The size before
      // the push_back is the index this profile gets: for the third it is 2.
      if (profile == info.active_profile2) card.activeProfile = card.profiles.size();
      card.profiles.push_back(
          {text(profile->name), profile->n_sinks, profile->n_sources, profile->available == 0});
    }
    return card;
  }

  PulseAnswer answer_;
  bool failed_ = false;
  int pending_ = 0;
  List<PulseDevice> sinks_;
  List<PulseDevice> sources_;
  List<PulseCard> cards_;
};

}  // namespace

PulseAnswer askPulseServer(const PulseLibrary& pulse, std::chrono::milliseconds bound) {
  Session session(pulse);
  return session.ask(bound);
}

std::string pulseServerProduct(std::string_view serverName) {
  // Looked for anywhere in the name and with regard to case: "PulseAudio (on PipeWire 0.3.65)"
  // gives "PipeWire", while "pulseaudio" or an empty name gives "PulseAudio".
  return serverName.find("PipeWire") != std::string_view::npos ? "PipeWire" : "PulseAudio";
}

std::vector<SoundDevice> pulseSoundDevices(const PulseServerView& view) {
  std::vector<SoundDevice> devices;
  auto cardOf = [&view](std::optional<std::uint32_t> index) -> const PulseCard* {
    for (const PulseCard& card : view.cards) {
      if (index && card.index == *index) return &card;
    }
    return nullptr;
  };
  for (const PulseDevice& found : view.devices) {
    SoundDevice device;
    device.layer = SoundLayer::Server;
    device.id = found.name;
    device.name = found.description.empty() ? found.name : found.description;
    device.otherNames.push_back(found.name);
    const PulseCard* card = cardOf(found.card);
    // The card's description is added only when it brings another name: an empty one, or one equal
    // to device.name, is left out.
    if (card != nullptr && !card->description.empty() && card->description != device.name) {
      device.otherNames.push_back(card->description);
    }
    device.flow = found.flow;
    const std::string& fallback =
        found.flow == SoundFlow::Playback ? view.defaultSink : view.defaultSource;
    // An empty default means that the server named none; without the first test a device with an
    // empty name would match it.
    device.isDefault = !fallback.empty() && found.name == fallback;
    device.state = found.unplugged ? SoundDeviceState::Unplugged : SoundDeviceState::Active;
    device.muted = found.muted;
    if (!found.channelPercent.empty()) device.channelPercent = found.channelPercent;
    if (found.sampleRate != 0) device.sampleRate = found.sampleRate;
    devices.push_back(std::move(device));
  }
  for (const PulseCard& card : view.cards) {
    if (!card.activeProfile) continue;
    // activeProfile must be an index into card.profiles; Session::cardOf keeps to that by setting
    // it just before it adds the profile.
    const PulseCardProfile& active = card.profiles[*card.activeProfile];
    // A profile with one sink and no source is passed over here; only 0 of both makes the card a
    // disabled device.
    if (active.sinks != 0 || active.sources != 0) continue;
    // Switched off in the sound settings: the card is there, but plays and records nothing.
    SoundDevice device;
    device.layer = SoundLayer::Server;
    device.id = card.name;
    device.name = card.description.empty() ? card.name : card.description;
    device.otherNames.push_back(card.name);
    device.state = SoundDeviceState::Disabled;
    devices.push_back(std::move(device));
  }
  return devices;
}

}  // namespace profiler
