/*
 * Plays 16-bit interleaved samples on an ALSA device and returns once they have drained. alsaPlay
 * checks the sound, turns the id into a device name, then opens, configures, writes and drains in
 * that order. An OpenPcm holds the handle, so every early return closes it, and an ALSA error that
 * ends playback is worded by failed.
 */
#include "platform/linux/alsa_playback.h"

#include <cerrno>

namespace profiler {
namespace {

// Half a second of buffer: enough on a loaded machine, short enough that draining is quick.
constexpr unsigned kLatencyMicroseconds = 500000;

// Copying is deleted because two owners would close one handle twice. The library is held by
// reference and must outlive this object.
class OpenPcm {
 public:
  explicit OpenPcm(const AlsaLibrary& alsa) : alsa_(alsa) {}
  ~OpenPcm() {
    if (pcm_ != nullptr) alsa_.snd_pcm_close(pcm_);
  }
  OpenPcm(const OpenPcm&) = delete;
  OpenPcm& operator=(const OpenPcm&) = delete;
  // A reference, so that snd_pcm_open can store the new handle through its address.
  snd_pcm_t*& handle() { return pcm_; }

 private:
  const AlsaLibrary& alsa_;
  snd_pcm_t* pcm_ = nullptr;
};

PlatformError failed(const AlsaLibrary& alsa, const std::string& device, int error) {
  if (error == -EBUSY) return failure(ErrorKind::Failed, "'" + device + "' is busy");
  if (error == -ENOENT || error == -ENODEV) {
    return failure(ErrorKind::NotFound, "there is no sound device '" + device + "'");
  }
  const char* said = alsa.snd_strerror(error);
  return failure(ErrorKind::Failed, "'" + device + "': " + (said != nullptr ? said : "failed"));
}

}  // namespace

std::string alsaPlaybackDevice(const std::string& id) {
  if (id.empty()) return "default";
  // rfind from position 0 tests the prefix only: "hw:1" becomes "plughw:1", while "plughw:1" stays
  // as it is.
  if (id.rfind("hw:", 0) == 0) return "plug" + id;
  return id;
}

Status alsaPlay(const AlsaLibrary& alsa, const std::string& id, const PcmSound& sound) {
  // The zero test on channels must precede the modulo. Five samples in two channels would leave
  // half a frame and are refused.
  if (sound.rate == 0 || sound.channels == 0 || sound.samples.size() % sound.channels != 0) {
    return failure(ErrorKind::Failed, "the sound is not one ALSA can play");
  }
  const std::string device = alsaPlaybackDevice(id);
  OpenPcm pcm(alsa);
  int error =
      alsa.snd_pcm_open(&pcm.handle(), device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (error < 0) return failed(alsa, device, error);
  // Opened without waiting for a busy device; it is written to waiting.
  if ((error = alsa.snd_pcm_nonblock(pcm.handle(), 0)) < 0) return failed(alsa, device, error);
  error =
      alsa.snd_pcm_set_params(pcm.handle(), SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                              sound.channels, sound.rate, 1, kLatencyMicroseconds);
  if (error < 0) return failed(alsa, device, error);
  const snd_pcm_uframes_t frames = sound.samples.size() / sound.channels;
  snd_pcm_uframes_t done = 0;
  // Counts over the whole sound and is not reset by a good write, so the fourth failed write ends
  // playback.
  int recovered = 0;
  while (done < frames) {
    snd_pcm_sframes_t wrote = alsa.snd_pcm_writei(
        pcm.handle(), sound.samples.data() + done * sound.channels, frames - done);
    if (wrote < 0) {
      // An underrun on a loaded machine is recovered from a few times, then given up.
      if (++recovered > 3) return failed(alsa, device, static_cast<int>(wrote));
      // Recovery leaves `done` alone, so the same frames are offered again.
      error = alsa.snd_pcm_recover(pcm.handle(), static_cast<int>(wrote), 1);
      if (error < 0) return failed(alsa, device, error);
      continue;
    }
    // A write may take fewer frames than offered; the loop sends the rest.
    done += static_cast<snd_pcm_uframes_t>(wrote);
  }
  // Without draining, the close in ~OpenPcm could cut off what is still buffered, up to about half
  // a second.
  if ((error = alsa.snd_pcm_drain(pcm.handle())) < 0) return failed(alsa, device, error);
  return Done{};
}

}  // namespace profiler
