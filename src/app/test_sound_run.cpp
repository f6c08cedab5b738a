/*
 * Plays a test tone on one output and reports the outcome. The survey and the stored card name go
 * into a RunFacts, from which sound_rules picks the output; the ways of not playing each leave a
 * reason beside the device's name.
 */
#include "app/test_sound_run.h"

#include "audio/test_tone.h"
#include "findings/sound_rules.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

TestSoundFacts playTestSound(SoundSystem& sound, SettingsStore& settings) {
  RunFacts facts;
  facts.sound = sound.survey();
  if (Expected<std::string> stored =
          settings.readSetting("Quellar II", "Settings", "SoundCardName", "");
      stored && !stored->empty()) {
    facts.soundCardName = *stored;
  }
  TestSoundFacts played;
  const SoundDevice* output = sound_rules::quellarOutput(facts);
  // A stored name that leads to no output ends the run here: falling back to the default output
  // would test a device the setting does not name.
  if (!output && facts.soundCardName) {
    played.device = *facts.soundCardName;
    played.reason = "no output of that name is there";
    return played;
  }
  played.device = output ? output->name : std::string("the default output");
  if (facts.sound->server && facts.sound->server->expected && !facts.sound->server->answers) {
    played.reason = "the sound server '" + facts.sound->server->name + "' does not answer";
    return played;
  }
  // The tone is made at the output's own sample rate, or at 48000 when no output was picked or its
  // rate is unknown.
  const PcmSound tone = testTone(output && output->sampleRate ? *output->sampleRate : 48000);
  Status done = sound.play(output ? output->id : std::string(), tone);
  played.played = done.ok();
  if (!done) played.reason = done.error().message;
  return played;
}

std::string testSoundQuestion(const TestSoundFacts& played) {
  return "Did you hear the test sound on '" + played.device + "'?";
}

}  // namespace profiler
