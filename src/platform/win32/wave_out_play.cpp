#include "platform/win32/wave_out_play.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <algorithm>
#include <chrono>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler::win32 {
namespace {

// szPname holds 31 characters and its NUL; a longer name is cut there.
constexpr std::size_t kWaveNameLength = MAXPNAMELEN - 1;
// What a driver is given beyond the sound's own length before it counts as not playing.
constexpr std::chrono::milliseconds kPlayMargin{4000};
// What a driver may still hold to play once the device says it has played it all.
constexpr std::chrono::milliseconds kDriverLatency{200};

std::vector<std::string> waveOutNames() {
  std::vector<std::string> names;
  const UINT count = waveOutGetNumDevs();
  for (UINT i = 0; i < count; ++i) {
    WAVEOUTCAPSW caps{};
    if (waveOutGetDevCapsW(i, &caps, sizeof caps) != MMSYSERR_NOERROR) {
      names.emplace_back();
      continue;
    }
    caps.szPname[MAXPNAMELEN - 1] = L'\0';
    names.push_back(utf8FromWide(caps.szPname));
  }
  return names;
}

PlatformError waveFailure(const char* call, MMRESULT result) {
  switch (result) {
    case MMSYSERR_ALLOCATED:
      return failure(ErrorKind::Failed, "the output is busy");
    case MMSYSERR_BADDEVICEID:
    case MMSYSERR_NODRIVER:
      return failure(ErrorKind::NotFound, "the output has no wave device");
    case WAVERR_BADFORMAT:
      return failure(ErrorKind::NotSupported, "the output cannot play 16-bit PCM at this rate");
    default:
      return failure(ErrorKind::Failed, failedWithCode(call, result));
  }
}

// An open device, closed at its end; headers still prepared are stopped (reset) and unprepared
// before that, so that the driver no longer reads their buffers.
class OpenWaveOut {
 public:
  OpenWaveOut() = default;
  ~OpenWaveOut() {
    if (device_ == nullptr) return;
    if (!prepared_.empty()) waveOutReset(device_);
    unprepare();
    waveOutClose(device_);
  }
  OpenWaveOut(const OpenWaveOut&) = delete;
  OpenWaveOut& operator=(const OpenWaveOut&) = delete;
  HWAVEOUT* out() { return &device_; }
  HWAVEOUT get() const { return device_; }
  void prepared(WAVEHDR* header) { prepared_.push_back(header); }
  void unprepare() {
    for (WAVEHDR* header : prepared_) waveOutUnprepareHeader(device_, header, sizeof *header);
    prepared_.clear();
  }

 private:
  HWAVEOUT device_ = nullptr;
  std::vector<WAVEHDR*> prepared_;
};

class Event {
 public:
  Event() : handle_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Event() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// How many frames the device has played; unset when it cannot say. A driver may answer in
// another unit than the one asked for.
std::optional<DWORD> playedFrames(HWAVEOUT device, const WAVEFORMATEX& format) {
  MMTIME time{};
  time.wType = TIME_SAMPLES;
  if (waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR) return std::nullopt;
  switch (time.wType) {
    case TIME_SAMPLES:
      return time.u.sample;
    case TIME_BYTES:
      return time.u.cb / format.nBlockAlign;
    case TIME_MS:
      return static_cast<DWORD>(std::uint64_t{time.u.ms} * format.nSamplesPerSec / 1000);
    default:
      return std::nullopt;
  }
}

// 16-bit PCM at the sound's rate and channels.
WAVEFORMATEX pcmFormat(const PcmSound& sound) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(sound.channels);
  format.nSamplesPerSec = sound.rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(sound.channels * 2);
  format.nAvgBytesPerSec = sound.rate * format.nBlockAlign;
  return format;
}

// The sound in buffers of a tenth of a second, to be queued all at once, as players do: a driver
// (Wine's) may take one buffer of the whole sound at once and play only part of it.
std::vector<WAVEHDR> buffersOf(const PcmSound& sound) {
  const std::size_t chunk = std::size_t{sound.rate} / 10 * sound.channels;
  std::vector<WAVEHDR> headers((sound.samples.size() + chunk - 1) / chunk);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const std::size_t first = i * chunk;
    const std::size_t count = std::min(chunk, sound.samples.size() - first);
    // The buffer is only read; WAVEHDR asks for a mutable pointer.
    headers[i].lpData =
        reinterpret_cast<LPSTR>(const_cast<std::int16_t*>(sound.samples.data() + first));
    headers[i].dwBufferLength = static_cast<DWORD>(count * sizeof(std::int16_t));
  }
  return headers;
}

// Every buffer prepared, then every one written.
Status queue(OpenWaveOut& wave, std::vector<WAVEHDR>& headers) {
  for (WAVEHDR& header : headers) {
    MMRESULT result = waveOutPrepareHeader(wave.get(), &header, sizeof header);
    if (result != MMSYSERR_NOERROR) return waveFailure("waveOutPrepareHeader", result);
    wave.prepared(&header);
  }
  for (WAVEHDR& header : headers) {
    MMRESULT result = waveOutWrite(wave.get(), &header, sizeof header);
    if (result != MMSYSERR_NOERROR) return waveFailure("waveOutWrite", result);
  }
  return Done{};
}

// Until the last sample has played, within the sound's length and a margin from now. The event
// is also set when the device opens; WHDR_DONE says the driver is done with the buffer, which it
// may still be playing from its own (Wine's): the device's position says when the last sample
// has played, and closing the device sooner would cut it off.
Status awaitPlayed(const OpenWaveOut& wave, const WAVEFORMATEX& format, const PcmSound& sound,
                   const std::vector<WAVEHDR>& headers, const Event& done) {
  const auto length =
      std::chrono::milliseconds(sound.samples.size() / sound.channels * 1000 / sound.rate);
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + length + kPlayMargin;
  const DWORD frames = static_cast<DWORD>(sound.samples.size() / sound.channels);
  // Never before the sound's own length from the write on: Wine's position runs ahead of what
  // its driver has played, and closing then cuts the rest off.
  auto played = [&] {
    if (std::chrono::steady_clock::now() - started < length + kDriverLatency) return false;
    return playedFrames(wave.get(), format).value_or(frames) >= frames;
  };
  bool released = false;
  while (!released || !played()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return failure(ErrorKind::Failed, "the sound did not finish playing in time");
    }
    released = std::all_of(headers.begin(), headers.end(),
                           [](const WAVEHDR& header) { return (header.dwFlags & WHDR_DONE) != 0; });
    if (!released) {
      WaitForSingleObject(done.get(), static_cast<DWORD>(left.count()));
    } else {
      Sleep(20);
    }
  }
  return Done{};
}

}  // namespace

std::optional<std::uint32_t> matchingWaveOut(const std::string& endpoint,
                                             const std::vector<std::string>& waveNames) {
  for (std::uint32_t i = 0; i < waveNames.size(); ++i) {
    if (!endpoint.empty() && waveNames[i] == endpoint) return i;
  }
  // A name cut short is a prefix of the endpoint's, as long as the field holds.
  const std::wstring wide = wideFromUtf8(endpoint);
  if (wide.size() <= kWaveNameLength) return std::nullopt;
  const std::string cut = utf8FromWide(wide.substr(0, kWaveNameLength));
  for (std::uint32_t i = 0; i < waveNames.size(); ++i) {
    if (waveNames[i] == cut) return i;
  }
  return std::nullopt;
}

Status playOnWaveOut(const std::string& endpoint, const PcmSound& sound) {
  // A buffer holds a tenth of a second, at least one frame: below 10 Hz it would hold none.
  if (sound.rate < 10 || sound.channels == 0 || sound.channels > 8 ||
      sound.samples.size() % sound.channels != 0) {
    return failure(ErrorKind::Failed, "the sound is not one the output can play");
  }
  UINT device = WAVE_MAPPER;
  if (!endpoint.empty()) {
    std::optional<std::uint32_t> found = matchingWaveOut(endpoint, waveOutNames());
    if (!found) return failure(ErrorKind::NotFound, "no wave-output device has that name");
    device = *found;
  }
  const WAVEFORMATEX format = pcmFormat(sound);
  Event done;
  if (done.get() == nullptr) return lastError();
  OpenWaveOut wave;
  MMRESULT result = waveOutOpen(wave.out(), device, &format,
                                reinterpret_cast<DWORD_PTR>(done.get()), 0, CALLBACK_EVENT);
  if (result != MMSYSERR_NOERROR) return waveFailure("waveOutOpen", result);
  std::vector<WAVEHDR> headers = buffersOf(sound);
  if (Status queued = queue(wave, headers); !queued) return queued;
  if (Status played = awaitPlayed(wave, format, sound, headers, done); !played) return played;
  wave.unprepare();
  return Done{};
}

}  // namespace profiler::win32
