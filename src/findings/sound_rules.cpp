#include "findings/sound_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "common/number_format.h"
#include "common/text_trim.h"
#include "report/finding_texts.h"

namespace profiler::sound_rules {
namespace {

FindingValue machine(std::string_view text) { return {std::string(text), true}; }
FindingValue number(std::uint64_t value) { return {decimal(value), false}; }

const std::vector<SoundDevice> kNoDevices;

const std::vector<SoundDevice>& devices(const RunFacts& facts) {
  return facts.sound ? facts.sound->devices : kNoDevices;
}

// A device whose levels the user sets in the desktop's sound settings: the server's sinks and
// sources, Windows' endpoints. A card seen by the kernel is played through them.
bool hasUserLevels(const SoundDevice& device) { return device.layer != SoundLayer::Card; }

bool serverIsDown(const RunFacts& facts) {
  if (!facts.sound || !facts.sound->server) return false;
  const SoundServerHealth& server = *facts.sound->server;
  return server.expected && !server.answers;
}

bool serverAnswers(const RunFacts& facts) {
  return facts.sound && facts.sound->server && facts.sound->server->answers;
}

// Quellar II's SoundCardName without the blanks at its ends; empty when there is none.
std::string wantedName(const RunFacts& facts) {
  return facts.soundCardName ? trimBlanks(*facts.soundCardName) : std::string();
}

// Quellar II finds its device by the name as stored; blanks at the ends are how the stored text
// and a driver's padded name differ harmlessly, a letter's case is not.
bool isNamed(const SoundDevice& device, std::string_view wanted) {
  if (trimBlanks(device.name) == wanted) return true;
  return std::any_of(device.otherNames.begin(), device.otherNames.end(),
                     [&](const std::string& name) { return trimBlanks(name) == wanted; });
}

// The device Quellar II's setting names, among the devices of `flow` seen in `layer`s with user
// levels; nullptr when none is.
const SoundDevice* namedDevice(const RunFacts& facts, std::string_view wanted, SoundFlow flow) {
  for (const SoundDevice& device : devices(facts)) {
    if (hasUserLevels(device) && device.flow == flow && isNamed(device, wanted)) return &device;
  }
  return nullptr;
}

const SoundDevice* defaultDevice(const RunFacts& facts, SoundFlow flow) {
  for (const SoundDevice& device : devices(facts)) {
    if (hasUserLevels(device) && device.flow == flow && device.isDefault) return &device;
  }
  return nullptr;
}

// The device Quellar II's setting names in any flow and layer, the mixer-kind names included:
// whether it is known at all, and in which state.
enum class Presence { Unknown, Present, Unplugged, Disabled, Missing };

Presence quellarPresence(const RunFacts& facts) {
  const std::string wanted = wantedName(facts);
  if (wanted.empty() || (!facts.sound && !facts.soundDeviceNames)) return Presence::Unknown;
  if (facts.soundDeviceNames) {
    for (const std::string& name : *facts.soundDeviceNames) {
      if (trimBlanks(name) == wanted) return Presence::Present;
    }
  }
  Presence seen = Presence::Missing;
  for (const SoundDevice& device : devices(facts)) {
    if (!isNamed(device, wanted)) continue;
    switch (device.state) {
      case SoundDeviceState::Active:
        return Presence::Present;
      case SoundDeviceState::Unplugged:
        seen = Presence::Unplugged;
        break;
      case SoundDeviceState::Disabled:
        if (seen == Presence::Missing) seen = Presence::Disabled;
        break;
      case SoundDeviceState::Absent:
        break;
    }
  }
  return seen;
}

// The loudest channel and the quietest one; nothing for a device without volumes.
struct Levels {
  double loudest = 0;
  double quietest = 0;
  std::size_t quietChannel = 0;
};

std::optional<Levels> levelsOf(const SoundDevice& device) {
  if (!device.channelPercent || device.channelPercent->empty()) return std::nullopt;
  const std::vector<double>& channels = *device.channelPercent;
  Levels levels{channels[0], channels[0], 0};
  for (std::size_t i = 1; i < channels.size(); ++i) {
    levels.loudest = std::max(levels.loudest, channels[i]);
    if (channels[i] < levels.quietest) {
      levels.quietest = channels[i];
      levels.quietChannel = i;
    }
  }
  return levels;
}

bool isMuted(const SoundDevice& device) { return device.muted.value_or(false); }
bool atZero(double percent) { return shownPercent(percent) == 0; }

// A channel as the balance control names it: left and right of a stereo pair, else its number.
std::string channelName(std::size_t channel, std::size_t channels) {
  if (channels == 2) return channel == 0 ? "left" : "right";
  return "channel " + decimal(static_cast<std::uint64_t>(channel + 1));
}

// The programs that play the sound for others hold the cards as their job.
bool isSoundServer(std::string_view program) {
  constexpr std::array<std::string_view, 6> kServers = {"pulseaudio", "pipewire", "wireplumber",
                                                        "jackd",      "jackdbus", "pipewire-pulse"};
  return std::find(kServers.begin(), kServers.end(), program) != kServers.end();
}

// Whether the sound server's view or Windows' endpoints tell the levels: then the mixer lines
// are that same device seen through a plug-in, or a winmm mixer whose values Wine never fills.
bool levelsToldBySystem(const RunFacts& facts) {
  return std::any_of(devices(facts).begin(), devices(facts).end(), hasUserLevels) ||
         serverAnswers(facts);
}

FindingValues linesWhere(const RunFacts& facts, const std::vector<MixerLineFacts>& lines,
                         bool (*holds)(const MixerLineFacts&), bool withDestination) {
  FindingValues found;
  if (levelsToldBySystem(facts) || serverIsDown(facts)) return found;
  for (const MixerLineFacts& line : lines) {
    if (!holds(line)) continue;
    if (withDestination) {
      found.push_back({machine(line.name), machine(line.destination), machine(facts.mixerName)});
    } else {
      found.push_back({machine(line.name), machine(facts.mixerName)});
    }
  }
  return found;
}

bool lineMuted(const MixerLineFacts& line) { return line.muted.value_or(false); }
// A muted line says so already: at 0 is worth saying only of a line that is not muted.
bool lineSilent(const MixerLineFacts& line) {
  return !lineMuted(line) && line.volumeAtZero.value_or(false);
}

}  // namespace

const SoundDevice* quellarOutput(const RunFacts& facts) {
  const std::string wanted = wantedName(facts);
  const SoundDevice* device = wanted.empty() ? defaultDevice(facts, SoundFlow::Playback)
                                             : namedDevice(facts, wanted, SoundFlow::Playback);
  // A device of that name nowhere on the machine: what plays then is the default output.
  if (!device && quellarPresence(facts) == Presence::Missing) {
    device = defaultDevice(facts, SoundFlow::Playback);
  }
  if (!device || device->state != SoundDeviceState::Active) return nullptr;
  return device;
}

const SoundDevice* defaultInput(const RunFacts& facts) {
  const SoundDevice* input = defaultDevice(facts, SoundFlow::Recording);
  if (!input || input->state != SoundDeviceState::Active) return nullptr;
  return input;
}

std::uint64_t shownPercent(double percent) {
  if (!(percent > 0)) return 0;  // NaN too
  return static_cast<std::uint64_t>(std::nearbyint(percent));
}

FindingValues testSoundFailed(const RunFacts& facts) {
  if (!facts.testSound || facts.testSound->played) return {};
  return {{machine(facts.testSound->device), machine(facts.testSound->reason)}};
}

FindingValues testSoundNotHeard(const RunFacts& facts) {
  if (!facts.testSound || !facts.testSound->played || facts.testSound->heard != false) return {};
  return {{machine(facts.testSound->device)}};
}

FindingValues testSoundHeard(const RunFacts& facts) {
  if (!facts.testSound || !facts.testSound->played || facts.testSound->heard != true) return {};
  return {{machine(facts.testSound->device)}};
}

FindingValues testSoundUnconfirmed(const RunFacts& facts) {
  if (!facts.testSound || !facts.testSound->played || facts.testSound->heard) return {};
  return {{machine(facts.testSound->device)}};
}

FindingValues serverDown(const RunFacts& facts) {
  if (!serverIsDown(facts) || facts.sound->server->isService) return {};
  const SoundServerHealth& server = *facts.sound->server;
  return {{machine(server.name), machine(server.reason.empty() ? "no answer" : server.reason)}};
}

FindingValues serviceStopped(const RunFacts& facts) {
  if (!serverIsDown(facts) || !facts.sound->server->isService) return {};
  const SoundServerHealth& server = *facts.sound->server;
  return {{machine(server.name), machine(server.reason.empty() ? "not running" : server.reason)}};
}

FindingValues devicesDenied(const RunFacts& facts) {
  // A sound server that answers opens the cards for its users.
  if (!facts.sound || facts.sound->mayOpenDevices != false || serverAnswers(facts)) return {};
  return {{}};
}

FindingValues driverProblems(const RunFacts& facts) {
  FindingValues found;
  if (!facts.sound) return found;
  for (const SoundDriverProblem& problem : facts.sound->driverProblems) {
    found.push_back({machine(problem.device),
                     {std::string(finding::driverProblemMeaning(problem.code)), false},
                     number(problem.code)});
  }
  return found;
}

FindingValues noSoundDevice(const RunFacts& facts) {
  // A server that does not answer, or devices the account may not open, are said as such.
  if (serverIsDown(facts) || !devicesDenied(facts).empty()) return {};
  if (!facts.soundDeviceNames || !facts.soundDeviceNames->empty()) return {};
  if (facts.sound && !facts.sound->devices.empty()) return {};
  return {{}};
}

FindingValues soundCardMissing(const RunFacts& facts) {
  // A server that does not answer shows none of its devices: that is the finding then.
  if (serverIsDown(facts) || quellarPresence(facts) != Presence::Missing) return {};
  return {{machine(wantedName(facts))}};
}

FindingValues deviceUnplugged(const RunFacts& facts) {
  if (quellarPresence(facts) != Presence::Unplugged) return {};
  return {{machine(wantedName(facts))}};
}

FindingValues deviceDisabled(const RunFacts& facts) {
  if (quellarPresence(facts) != Presence::Disabled) return {};
  return {{machine(wantedName(facts))}};
}

FindingValues deviceMuted(const RunFacts& facts) {
  const SoundDevice* output = quellarOutput(facts);
  if (!output || !isMuted(*output)) return {};
  return {{machine(output->name)}};
}

FindingValues deviceSilent(const RunFacts& facts) {
  const SoundDevice* output = quellarOutput(facts);
  if (!output || isMuted(*output)) return {};
  std::optional<Levels> levels = levelsOf(*output);
  if (!levels || !atZero(levels->loudest)) return {};
  return {{machine(output->name)}};
}

FindingValues channelSilent(const RunFacts& facts) {
  const SoundDevice* output = quellarOutput(facts);
  if (!output || isMuted(*output)) return {};
  std::optional<Levels> levels = levelsOf(*output);
  if (!levels || atZero(levels->loudest) || !atZero(levels->quietest)) return {};
  return {{{channelName(levels->quietChannel, output->channelPercent->size()), false},
           machine(output->name),
           number(shownPercent(levels->loudest))}};
}

FindingValues deviceLow(const RunFacts& facts) {
  const SoundDevice* output = quellarOutput(facts);
  if (!output || isMuted(*output)) return {};
  std::optional<Levels> levels = levelsOf(*output);
  if (!levels || atZero(levels->loudest)) return {};
  const std::uint64_t shown = shownPercent(levels->loudest);
  if (shown >= kQuietPercent) return {};
  return {{machine(output->name), number(shown)}};
}

FindingValues inputMuted(const RunFacts& facts) {
  const SoundDevice* input = defaultInput(facts);
  if (!input || !isMuted(*input)) return {};
  return {{machine(input->name)}};
}

FindingValues inputSilent(const RunFacts& facts) {
  const SoundDevice* input = defaultInput(facts);
  if (!input || isMuted(*input)) return {};
  std::optional<Levels> levels = levelsOf(*input);
  if (!levels || !atZero(levels->loudest)) return {};
  return {{machine(input->name)}};
}

FindingValues deviceBusy(const RunFacts& facts) {
  FindingValues found;
  if (!facts.sound) return found;
  for (const SoundDeviceHolder& holder : facts.sound->holders) {
    if (isSoundServer(holder.program)) continue;
    found.push_back({machine(holder.device),
                     machine(holder.program.empty() ? "unknown" : holder.program),
                     number(holder.processId)});
  }
  return found;
}

FindingValues notDefaultOutput(const RunFacts& facts) {
  if (wantedName(facts).empty()) return {};
  const SoundDevice* output = quellarOutput(facts);
  const SoundDevice* standard = defaultDevice(facts, SoundFlow::Playback);
  if (!output || !standard || output == standard || output->isDefault) return {};
  return {{machine(output->name), machine(standard->name)}};
}

FindingValues sampleRate(const RunFacts& facts) {
  // The rate stored is its own device's: only that device's rate is held against it.
  const SoundDevice* output = quellarOutput(facts);
  if (!output || !output->sampleRate || !facts.soundCardSampleRate) return {};
  if (!isNamed(*output, wantedName(facts))) return {};
  if (*output->sampleRate == *facts.soundCardSampleRate || *output->sampleRate == 0) return {};
  return {{number(*facts.soundCardSampleRate), machine(output->name), number(*output->sampleRate),
           number(*output->sampleRate)}};
}

FindingValues outputMuted(const RunFacts& facts) {
  return linesWhere(facts, facts.outputLines, lineMuted, false);
}
FindingValues outputSilent(const RunFacts& facts) {
  return linesWhere(facts, facts.outputLines, lineSilent, false);
}
FindingValues waveMuted(const RunFacts& facts) {
  return linesWhere(facts, facts.playbackLines, lineMuted, true);
}
FindingValues waveSilent(const RunFacts& facts) {
  return linesWhere(facts, facts.playbackLines, lineSilent, true);
}

}  // namespace profiler::sound_rules
