/*
 * Carries out one change or one playback per call on a connection of its own, and reports Done or
 * an error with its kind. One deadline, fixed before connecting, covers the connecting and the
 * work after it. Waiting is done in Client::runUntil, which turns libpulse's loop by hand; the
 * callbacks run inside it on the calling thread and leave their results in plain fields, which the
 * waiting condition then reads, so no lock is needed. Mute and volume go through change(), a sound
 * through Playback.
 */
#include "platform/linux/pulse_control.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/linux/pulse_connection.h"

namespace profiler {
namespace {

using Clock = std::chrono::steady_clock;

// One connection and its main loop; libpulse calls back on this thread only, from within
// pa_mainloop_dispatch.
class Client : public PulseConnection {
 public:
  using PulseConnection::PulseConnection;

  const PulseLibrary& pulse() const { return pulse_; }
  pa_context* context() const { return context_; }

  /// Connects to the server the environment names, never starting one.
  Status connect(Clock::time_point deadline) {
    // The context is null when either the loop or the context could not be made, so this one test
    // covers loop_ too.
    if (context_ == nullptr) return failed("the sound server's client could not be set up");
    if (pulse_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      return noServer();
    }
    // Tells a refusal from silence: `ended` stays false when runUntil gives up before the
    // connection reaches an end state, and that is reported as a timeout instead of through
    // noServer().
    bool ended = false;
    runUntil(deadline, [&] {
      pa_context_state_t state = pulse_.pa_context_get_state(context_);
      ended = state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
      return ended || state == PA_CONTEXT_READY;
    });
    if (pulse_.pa_context_get_state(context_) == PA_CONTEXT_READY) return Done{};
    if (!ended) return failed("the sound server does not answer (" + why(PA_ERR_TIMEOUT) + ")");
    return noServer();
  }

  /// Runs the loop until `holds` or the deadline; whether it holds.
  template <class Holds>
  bool runUntil(Clock::time_point deadline, Holds holds) {
    // The condition is tested before the deadline, so one already met holds even when no time is
    // left. Each turn then gives the poll at most the time still left; a remainder under one
    // microsecond is cut to 0 and counts as passed.
    while (!holds()) {
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      if (pulse_.pa_mainloop_prepare(loop_, static_cast<int>(left.count())) < 0) return false;
      if (pulse_.pa_mainloop_poll(loop_) < 0) return false;
      if (pulse_.pa_mainloop_dispatch(loop_) < 0) return false;
    }
    return true;
  }

  /// Waits for an operation that answers with success or not.
  Status await(pa_operation* operation, const int& answer, Clock::time_point deadline) {
    // `answer` is taken by reference because the callback changes it during runUntil; a copy would
    // stay at -1 and the wait would run out.
    if (operation == nullptr) return failed(lastError());
    runUntil(deadline, [&] { return answer >= 0; });
    pulse_.pa_operation_unref(operation);
    if (answer < 0) return failed("the sound server did not answer in time");
    if (answer == 0) return failed(lastError());
    return Done{};
  }

  std::string lastError() const { return why(pulse_.pa_context_errno(context_)); }

  // libpulse's text for an error code; it has none for a code it does not know.
  std::string why(int error) const {
    const char* said = pulse_.pa_strerror(error);
    if (said != nullptr) return said;
    char digits[16];
    auto [end, ignored] = std::to_chars(digits, digits + sizeof digits, error);
    return "error " + std::string(digits, end);
  }

  static PlatformError failed(std::string reason) {
    return failure(ErrorKind::Failed, std::move(reason));
  }

 private:
  PlatformError noServer() const {
    return failure(ErrorKind::NotFound, "the sound server does not answer (" + lastError() + ")");
  }
};

// An operation's answer: -1 until it comes, then libpulse's success flag.
void onSuccess(pa_context*, int success, void* answer) {
  *static_cast<int*>(answer) = success != 0 ? 1 : 0;
}

// Connects, starts the change `start` makes, and waits for the server's answer to it.
template <class Start>
Status change(const PulseLibrary& pulse, const std::string& name, std::chrono::milliseconds bound,
              Start start) {
  // Taken before connecting: with a bound of 2000 ms and a connect that takes 300 ms, 1700 ms are
  // left for the answer.
  const Clock::time_point deadline = Clock::now() + bound;
  Client client(pulse);
  if (Status connected = client.connect(deadline); !connected) return connected;
  int answer = -1;
  Status done = client.await(start(client.context(), &answer), answer, deadline);
  // await() reports each refusal as Failed with libpulse's text; a missing device is reported anew
  // as NotFound with its name, so that callers can tell it apart.
  if (!done && pulse.pa_context_errno(client.context()) == PA_ERR_NOENTITY) {
    return failure(ErrorKind::NotFound, "the sound server has no device '" + name + "'");
  }
  return done;
}

// The tone written as the server asks for it, then drained: done once the server says the last
// sample has played.
class Playback {
 public:
  Playback(Client& client, const PcmSound& sound) : client_(client), sound_(sound) {}
  ~Playback() {
    if (stream_ == nullptr) return;
    const PulseLibrary& pulse = client_.pulse();
    // Both callbacks hold a pointer to this object; they are taken off before the disconnect,
    // whose state change would otherwise reach onState during destruction.
    pulse.pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pulse.pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pulse.pa_stream_disconnect(stream_);
    pulse.pa_stream_unref(stream_);
  }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  Status play(const std::string& sink, Clock::time_point deadline) {
    sink_ = sink;
    const PulseLibrary& pulse = client_.pulse();
    pa_sample_spec spec{PA_SAMPLE_S16LE, sound_.rate, static_cast<std::uint8_t>(sound_.channels)};
    stream_ = pulse.pa_stream_new(client_.context(), "Test sound", &spec, nullptr);
    if (stream_ == nullptr) return Client::failed(client_.lastError());
    pulse.pa_stream_set_state_callback(stream_, &Playback::onState, this);
    pulse.pa_stream_set_write_callback(stream_, &Playback::onWritable, this);
    // A null device name asks for the server's default. Both callbacks are in place before this
    // call, so no early state change or write request is lost.
    if (pulse.pa_stream_connect_playback(stream_, sink.empty() ? nullptr : sink.c_str(), nullptr,
                                         PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
      return refused(sink);
    }
    // Three things end the wait early. elsewhere_ is looked at first, so a stream placed on
    // another sink is NotFound whatever else happened, the same error refused() gives for
    // PA_ERR_NOENTITY.
    client_.runUntil(deadline, [this] { return failed_ || elsewhere_ || drained_ >= 0; });
    if (elsewhere_) {
      return failure(ErrorKind::NotFound, "the sound server has no output '" + sink + "'");
    }
    if (failed_) return refused(sink);
    if (drained_ < 0) return Client::failed("the sound did not finish playing in time");
    if (drained_ == 0) return Client::failed(client_.lastError());
    return Done{};
  }

 private:
  PlatformError refused(const std::string& sink) const {
    switch (client_.pulse().pa_context_errno(client_.context())) {
      case PA_ERR_NOENTITY:
        return failure(ErrorKind::NotFound, "the sound server has no output '" + sink + "'");
      case PA_ERR_BUSY:
        return failure(ErrorKind::Failed, "the output is busy");
      default:
        return Client::failed(client_.lastError());
    }
  }

  static void onState(pa_stream* stream, void* self) {
    auto& playback = *static_cast<Playback*>(self);
    pa_stream_state_t state = playback.client_.pulse().pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) playback.failed_ = true;
    // PipeWire's pulse server takes a sink it does not have for a hint, and plays on its default.
    if (state == PA_STREAM_READY && !playback.sink_.empty()) {
      // A name that differs, or none at all, counts as elsewhere. With an empty sink_ the caller
      // accepts the server's choice, so there is nothing to compare.
      const char* on = playback.client_.pulse().pa_stream_get_device_name(stream);
      playback.elsewhere_ = on == nullptr || playback.sink_ != on;
    }
  }

  // Hands over the next piece, at most as many bytes as the server asks for, and requests the
  // drain after the last one. elsewhere_ stops it, so that nothing more is sent to a sink the
  // caller did not name.
  static void onWritable(pa_stream* stream, std::size_t bytes, void* self) {
    auto& playback = *static_cast<Playback*>(self);
    const PulseLibrary& pulse = playback.client_.pulse();
    const std::size_t total = playback.sound_.samples.size() * sizeof(std::int16_t);
    if (playback.written_ >= total || playback.elsewhere_) return;
    const std::size_t frame =
        sizeof(std::int16_t) * std::max<std::size_t>(1, playback.sound_.channels);
    std::size_t now = std::min(bytes, total - playback.written_);
    // A piece that is not the last is cut to whole frames: in stereo a frame is 4 bytes, so a
    // request for 4098 writes 4096. The last piece is taken whole, since pulsePlay admits only
    // sample counts that fill whole frames.
    if (now < total - playback.written_) now -= now % frame;
    if (now == 0) return;
    const auto* start = reinterpret_cast<const char*>(playback.sound_.samples.data());
    // The null after the size is the free callback; without one libpulse copies the bytes, so the
    // buffer need not be kept for its queue.
    if (pulse.pa_stream_write(stream, start + playback.written_, now, nullptr, 0,
                              PA_SEEK_RELATIVE) < 0) {
      playback.failed_ = true;
      return;
    }
    playback.written_ += now;
    if (playback.written_ < total) return;
    pa_operation* draining = pulse.pa_stream_drain(stream, &Playback::onDrained, self);
    if (draining == nullptr) {
      playback.failed_ = true;
      return;
    }
    pulse.pa_operation_unref(draining);
  }

  static void onDrained(pa_stream*, int success, void* self) {
    static_cast<Playback*>(self)->drained_ = success != 0 ? 1 : 0;
  }

  Client& client_;
  const PcmSound& sound_;
  pa_stream* stream_ = nullptr;
  std::string sink_;         // as asked for; empty: the default
  bool elsewhere_ = false;   // the server put the stream on another sink
  std::size_t written_ = 0;  // bytes handed to the server
  bool failed_ = false;
  int drained_ = -1;  // -1 until the server says, then its success flag
};

// Per cent to libpulse's scale, where PA_VOLUME_NORM (65536) is 100: 50 gives 32768, 33 gives
// 21627 (21626.88 rounded) and -5 gives 0. The upper limit is applied while the value is still a
// double, because converting one too large for pa_volume_t is undefined.
pa_cvolume volumeOf(const std::vector<double>& percent) {
  pa_cvolume volume{};
  volume.channels = static_cast<std::uint8_t>(percent.size());
  for (std::size_t i = 0; i < percent.size(); ++i) {
    double value = std::round(std::max(percent[i], 0.0) * PA_VOLUME_NORM / 100.0);
    volume.values[i] = static_cast<pa_volume_t>(std::min<double>(value, PA_VOLUME_MAX));
  }
  return volume;
}

}  // namespace

Status pulseSetMuted(const PulseLibrary& pulse, SoundFlow flow, const std::string& name, bool muted,
                     std::chrono::milliseconds bound) {
  return change(pulse, name, bound, [&](pa_context* context, int* answer) {
    return flow == SoundFlow::Playback ? pulse.pa_context_set_sink_mute_by_name(
                                             context, name.c_str(), muted, onSuccess, answer)
                                       : pulse.pa_context_set_source_mute_by_name(
                                             context, name.c_str(), muted, onSuccess, answer);
  });
}

Status pulseSetChannelPercent(const PulseLibrary& pulse, SoundFlow flow, const std::string& name,
                              const std::vector<double>& percent, std::chrono::milliseconds bound) {
  // Checked before the conversion: volumeOf writes one entry per level into a fixed array of
  // PA_CHANNELS_MAX, and a longer list would run past it.
  if (percent.empty() || percent.size() > PA_CHANNELS_MAX) {
    return failure(ErrorKind::Failed, "a level is needed for each of the device's channels");
  }
  const pa_cvolume volume = volumeOf(percent);
  return change(pulse, name, bound, [&](pa_context* context, int* answer) {
    return flow == SoundFlow::Playback ? pulse.pa_context_set_sink_volume_by_name(
                                             context, name.c_str(), &volume, onSuccess, answer)
                                       : pulse.pa_context_set_source_volume_by_name(
                                             context, name.c_str(), &volume, onSuccess, answer);
  });
}

Status pulsePlay(const PulseLibrary& pulse, const std::string& sink, const PcmSound& sound,
                 std::chrono::milliseconds bound) {
  // The samples of all channels lie in one list: five samples on two channels would leave half a
  // frame and are refused, six make three frames.
  if (sound.rate == 0 || sound.channels == 0 || sound.channels > PA_CHANNELS_MAX ||
      sound.samples.size() % sound.channels != 0) {
    return failure(ErrorKind::Failed, "the sound is not one the server can play");
  }
  const Clock::time_point deadline = Clock::now() + bound;
  Client client(pulse);
  if (Status connected = client.connect(deadline); !connected) return connected;
  // Declared after `client` so that it is destroyed first: the stream is disconnected while its
  // context still exists.
  Playback playback(client, sound);
  return playback.play(sink, deadline);
}

}  // namespace profiler
