#pragma once
// Playing the test sound on the output Quellar II uses (its SoundCardName), or on the default
// output when no setting names one, through the sound system.

#include "findings/run_facts.h"

namespace profiler {

class SettingsStore;
class SoundSystem;

/// Plays the chime and returns what became of it; the user's answer is not asked here.
TestSoundFacts playTestSound(SoundSystem& sound, SettingsStore& settings);

/// The question the user answers once it has played.
std::string testSoundQuestion(const TestSoundFacts& played);

}  // namespace profiler
