// The window's test sound and sound fixes: the "Play Test Sound" and "Fix" buttons of the Report
// Trouble tab.

#include "app/control_names.h"
#include "app/main_window.h"
#include "app/sound_fix_run.h"
#include "app/test_sound_run.h"
#include "report/finding_texts.h"

namespace profiler {

void Form1::cmdTestSound_Click() {
  const TestSoundFacts& played = PlayTestSound();
  if (!played.played) {
    // Said as the report's finding will say it.
    const std::string values[] = {played.device, played.reason};
    toolkit_.messageBox(
        {finding::fillText(finding::textOfRule(finding::rule::kTestSoundFailed), values),
         settings_.applicationTitle, MessageIcon::Exclamation});
    return;
  }
  SetTestSoundHeard(toolkit_.askYesNo(
      {testSoundQuestion(played), settings_.applicationTitle, MessageIcon::None}));
}

void Form1::cmdFix_Click() {
  if (pendingFixes_.empty()) return;
  std::string plan = "These changes will be made:";
  for (const SoundFix& fix : pendingFixes_) plan += "\n" + fixPlanText(fix);
  plan += "\n\nMake them now?";
  if (!toolkit_.askYesNo({plan, settings_.applicationTitle, MessageIcon::None})) return;
  // The devices are read again after the changes: only what they show counts as done.
  SoundFixRun run = makeSoundFixes(platform_.sound, pendingFixes_);
  pendingFixes_.clear();
  toolkit_.button(control::kFixSound).setEnabled(false);
  std::string said;    // for the message box, whose lines end in LF
  std::string listed;  // for the findings box, whose lines end in CR LF
  for (const SoundFixDone& fix : run.done) {
    said += (said.empty() ? "" : "\n") + fixMessage(fix);
    listed += "\r\n\r\n" + fixMessage(fix);
  }
  TextBox& findings = toolkit_.textBox(control::kFindingsList);
  findings.setText(findings.text() + listed);
  soundFixes_ = std::move(run.done);
  toolkit_.messageBox({said, settings_.applicationTitle, MessageIcon::None});
}

}  // namespace profiler
