#pragma once
// The sound rules: what the sound system, the mixers and Quellar II's settings say together about
// why sound may not be heard or recorded. Each check gives the values of the findings it makes.

#include <cstdint>

#include "findings/finding_value.h"
#include "findings/run_facts.h"

namespace profiler::sound_rules {

/// Under this volume (in whole per cent, as the text shows it) a device is too quiet to hear.
inline constexpr std::uint64_t kQuietPercent = 10;

/// A percentage as the texts show it: the nearest whole number, a half to the even one.
std::uint64_t shownPercent(double percent);

/// The output Quellar II plays through: the one its setting names, or without a setting the
/// default output; only one that is there. nullptr when there is none.
const SoundDevice* quellarOutput(const RunFacts& facts);
/// The default recording input, when it is there.
const SoundDevice* defaultInput(const RunFacts& facts);

FindingValues testSoundFailed(const RunFacts& facts);
FindingValues testSoundNotHeard(const RunFacts& facts);
FindingValues testSoundHeard(const RunFacts& facts);
FindingValues testSoundUnconfirmed(const RunFacts& facts);
FindingValues serverDown(const RunFacts& facts);
FindingValues serviceStopped(const RunFacts& facts);
FindingValues devicesDenied(const RunFacts& facts);
FindingValues driverProblems(const RunFacts& facts);
FindingValues noSoundDevice(const RunFacts& facts);
FindingValues soundCardMissing(const RunFacts& facts);
FindingValues deviceUnplugged(const RunFacts& facts);
FindingValues deviceDisabled(const RunFacts& facts);
FindingValues deviceMuted(const RunFacts& facts);
FindingValues deviceSilent(const RunFacts& facts);
FindingValues channelSilent(const RunFacts& facts);
FindingValues deviceLow(const RunFacts& facts);
FindingValues inputMuted(const RunFacts& facts);
FindingValues inputSilent(const RunFacts& facts);
FindingValues deviceBusy(const RunFacts& facts);
FindingValues notDefaultOutput(const RunFacts& facts);
FindingValues sampleRate(const RunFacts& facts);
// The first mixer's lines, looked at where no sound server or endpoint tells the levels.
FindingValues outputMuted(const RunFacts& facts);
FindingValues outputSilent(const RunFacts& facts);
FindingValues waveMuted(const RunFacts& facts);
FindingValues waveSilent(const RunFacts& facts);

}  // namespace profiler::sound_rules
