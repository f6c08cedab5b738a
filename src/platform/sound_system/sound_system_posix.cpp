#include "platform/sound_system/sound_system_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/linux/alsa_library.h"
#include "platform/linux/alsa_playback.h"
#include "platform/linux/asound_proc.h"
#include "platform/linux/pulse_control.h"
#include "platform/linux/pulse_library.h"
#include "platform/linux/pulse_server.h"
#include "platform/linux/sound_server_socket.h"

namespace profiler {
namespace {

// A server that takes longer than this to list its devices is not answering as it should; the
// run waits no longer (a stale socket is refused at once).
constexpr std::chrono::milliseconds kServerBound{1500};
// A sound is given its own length and this much more to play: the server's latency and a loaded
// machine's delays, never a run left hanging on a server that stopped playing.
constexpr std::chrono::milliseconds kPlayMargin{4000};

std::chrono::milliseconds lengthOf(const PcmSound& sound) {
  if (sound.rate == 0 || sound.channels == 0) return {};
  return std::chrono::milliseconds(sound.samples.size() / sound.channels * 1000 / sound.rate);
}

std::optional<SoundServerHealth> askSoundServer(std::vector<SoundDevice>& devices) {
  SoundServerSocket socket = findSoundServerSocket();
  if (!socket.found) return std::nullopt;
  SoundServerHealth health;
  // Until the server says its name: PipeWire's own socket without a pulse one is PipeWire's
  // pulse server missing.
  health.name = socket.pipeWire && !socket.pulse ? "PipeWire" : "PulseAudio";
  health.expected = true;
  Expected<const PulseLibrary*> pulse = pulseLibrary();
  if (!pulse) {
    health.reason = pulse.error().message;
    return health;
  }
  PulseAnswer answer = askPulseServer(**pulse, kServerBound);
  health.answers = answer.ready;
  health.reason = std::move(answer.reason);
  if (!answer.view.serverName.empty()) health.name = pulseServerProduct(answer.view.serverName);
  devices = pulseSoundDevices(answer.view);
  return health;
}

bool inGroup(gid_t group) {
  if (group == ::getegid()) return true;
  int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  count = ::getgroups(count, groups.data());
  for (int i = 0; i < count; ++i) {
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  }
  return false;
}

// A copied tree's nodes are judged by their modes as they apply to this account, without the
// override an administrator has, so that a test run by root sees what a user would.
bool modeGrantsReadWrite(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  mode_t needed = S_IROTH | S_IWOTH;
  if (info.st_uid == ::geteuid()) {
    needed = S_IRUSR | S_IWUSR;
  } else if (inGroup(info.st_gid)) {
    needed = S_IRGRP | S_IWGRP;
  }
  return (info.st_mode & needed) == needed;
}

bool isSoundNode(const std::string& name) {
  return name.rfind("controlC", 0) == 0 || name.rfind("pcmC", 0) == 0;
}

// Whether every card's control and PCM node may be opened for reading and writing: what a
// program playing or recording needs. Unset without such nodes.
std::optional<bool> mayOpenSoundNodes(const FileRoot& root) {
  std::optional<bool> may;
  std::error_code error;
  for (std::filesystem::directory_iterator it(root.path("dev/snd"), error), end;
       !error && it != end; it.increment(error)) {
    if (!isSoundNode(it->path().filename().string())) continue;
    std::string path = it->path().string();
    bool allowed =
        root.liveSystem() ? ::access(path.c_str(), R_OK | W_OK) == 0 : modeGrantsReadWrite(path);
    may = may.value_or(true) && allowed;
  }
  return may;
}

Status notLive() {
  return failure(ErrorKind::NotSupported, "a copied system's sound devices cannot be used");
}

// Only the sound server's devices are changed: a card it plays through is its to set.
Status notServerDevice(const SoundDevice& device) {
  return failure(
      ErrorKind::NotSupported,
      "'" + device.name + "' is no device of the sound server, and only those are changed");
}

}  // namespace

PosixSoundSystem::PosixSoundSystem(FileRoot root) : root_(std::move(root)) {}

SoundSurvey PosixSoundSystem::survey() {
  SoundSurvey survey;
  if (root_.liveSystem()) survey.server = askSoundServer(survey.devices);
  if (Expected<std::string> content = root_.read("proc/asound/cards")) {
    std::vector<AsoundCard> cards = parseAsoundCards(*content);
    for (SoundDevice& card : asoundCardDevices(root_, cards))
      survey.devices.push_back(std::move(card));
    survey.holders = asoundHolders(root_, cards);
  }
  survey.mayOpenDevices = mayOpenSoundNodes(root_);
  return survey;
}

Status PosixSoundSystem::play(const std::string& id, const PcmSound& sound) {
  if (!root_.liveSystem()) return notLive();
  if (!findSoundServerSocket().found) {
    const AlsaLibrary* alsa = alsaLibrary();
    if (alsa == nullptr) {
      return failure(ErrorKind::NotSupported, "there is no sound server, and no ALSA library");
    }
    return alsaPlay(*alsa, id, sound);
  }
  Expected<const PulseLibrary*> pulse = pulseLibrary();
  if (!pulse) return pulse.error();
  return pulsePlay(**pulse, id, sound, kServerBound + lengthOf(sound) + kPlayMargin);
}

Status PosixSoundSystem::setMuted(const SoundDevice& device, bool muted) {
  if (!root_.liveSystem()) return notLive();
  if (device.layer != SoundLayer::Server) return notServerDevice(device);
  Expected<const PulseLibrary*> pulse = pulseLibrary();
  if (!pulse) return pulse.error();
  return pulseSetMuted(**pulse, device.flow, device.id, muted, kServerBound);
}

Status PosixSoundSystem::setChannelPercent(const SoundDevice& device,
                                           const std::vector<double>& percent) {
  if (!root_.liveSystem()) return notLive();
  if (device.layer != SoundLayer::Server) return notServerDevice(device);
  Expected<const PulseLibrary*> pulse = pulseLibrary();
  if (!pulse) return pulse.error();
  return pulseSetChannelPercent(**pulse, device.flow, device.id, percent, kServerBound);
}

}  // namespace profiler
