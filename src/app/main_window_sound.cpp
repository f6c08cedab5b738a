// The window's test sound and sound fixes: the "Play Test Sound" and "Fix" buttons of the Report
// Trouble tab.

#include <thread>
#include <utility>

#include "app/control_names.h"
#include "app/main_window.h"
#include "app/sound_fix_run.h"
#include "app/test_sound_run.h"
#include "common/completion.h"
#include "report/finding_texts.h"

namespace profiler {

const TestSoundFacts& Form1::PlayTestSound() {
  testSound_ = playTestSound(platform_.sound, platform_.settingsStore);
  return *testSound_;
}

void Form1::SetTestSoundHeard(bool heard) {
  if (testSound_ && testSound_->played) testSound_->heard = heard;
}

void Form1::cmdTestSound_Click() {
  // A run going on reads the answer and the devices; both wait until it has ended.
  if (running_) return;
  Button& button = toolkit_.button(control::kTestSound);
  button.setEnabled(false);
  toolkit_.setBusy(true);
  // The second or so of playing happens on a thread of its own, so that the window goes on
  // painting meanwhile; the play is bounded, so the thread is always awaited.
  TestSoundFacts played;
  Completion done;
  std::thread player([&] {
    played = playTestSound(platform_.sound, platform_.settingsStore);
    done.finish();
  });
  const bool open = toolkit_.await(done, kStatusPatience, {});
  player.join();
  button.setEnabled(true);
  testSound_ = std::move(played);
  // A window closed meanwhile closes now, and asks nothing.
  toolkit_.setBusy(false);
  if (!open) return;
  if (!testSound_->played) {
    // Said as the report's finding will say it.
    const std::string values[] = {testSound_->device, testSound_->reason};
    toolkit_.messageBox(
        {finding::fillText(finding::textOfRule(finding::rule::kTestSoundFailed), values),
         settings_.applicationTitle, MessageIcon::Exclamation});
    return;
  }
  SetTestSoundHeard(toolkit_.askYesNo(
      {testSoundQuestion(*testSound_), settings_.applicationTitle, MessageIcon::None}));
}

void Form1::cmdFix_Click() {
  if (running_ || pendingFixes_.empty()) return;
  std::string plan = "These changes will be made:";
  for (const SoundFix& fix : pendingFixes_) plan += "\n" + fixPlanText(fix);
  plan += "\n\nMake them now?";
  if (!toolkit_.askYesNo({plan, settings_.applicationTitle, MessageIcon::None})) return;
  // The devices are read again after the changes: only what they show counts as done.
  SoundFixRun run = makeSoundFixes(platform_.sound, pendingFixes_);
  pendingFixes_.clear();
  toolkit_.button(control::kFixSound).setEnabled(false);
  std::string said;
  // After what was found, in the findings' list, one change a line.
  ListBox& findings = toolkit_.listBox(control::kFindingsList);
  for (const SoundFixDone& fix : run.done) {
    said += (said.empty() ? "" : "\n") + fixMessage(fix);
    findings.addItem(fixMessage(fix));
  }
  soundFixes_ = std::move(run.done);
  toolkit_.messageBox({said, settings_.applicationTitle, MessageIcon::None});
}

}  // namespace profiler
