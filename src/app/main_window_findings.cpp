// Form1's last step: the findings over what the run gathered, with the test sound's answer and,
// when asked for, the sound fixes made before the section is written.
#include <string>
#include <utility>

#include "app/control_names.h"
#include "app/finding_facts.h"
#include "app/main_window.h"
#include "app/sound_fix_run.h"
#include "common/visible_text.h"
#include "findings/findings_section.h"
#include "findings/sound_fixes.h"

namespace profiler {

void Form1::WriteFindings() {
  RunFacts facts = composeRunFacts(gathered_);
  facts.testSound = testSound_;
  soundFixes_.clear();
  if (options_.fixSound) {
    // Only what the findings say can be mended is changed; the report keeps what was found.
    SoundFixRun fixed = makeSoundFixes(platform_.sound, planSoundFixes(facts));
    soundFixes_ = fixed.done;
    facts.fixes = std::move(fixed.done);
  }
  pendingFixes_ = options_.fixSound ? std::vector<SoundFix>{} : planSoundFixes(facts);
  toolkit_.button(control::kFixSound).setEnabled(!pendingFixes_.empty());
  // A name from the machine is shown as every outside value is, and hidden as the report hides.
  findings_ = evaluateFindings(facts, [this](std::string_view value) {
    std::string shown = visibleText(std::string(value));
    return hidden_ ? hidden_->maskFreeText(shown) : shown;
  });
  writeFindingsSection(findings_, reportLineSink());
  toolkit_.label(control::kFindingsCount).setCaption(findingsSummary(countFindings(findings_)));
  ListBox& list = toolkit_.listBox(control::kFindingsList);
  list.clear();
  for (const Finding& found : findings_) {
    list.addDetailedItem(findingListLine(found), findingListText(found));
  }
  if (findings_.empty()) list.addItem(std::string(finding::kNoProblemsFound));
}

}  // namespace profiler
