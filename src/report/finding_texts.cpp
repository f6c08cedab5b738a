/*
 * Turns findings into sentences and finds the rule behind a finished sentence, both from one
 * constant table. On the way out, a pattern is looked up by id, its holes are filled and the level
 * word is put in front. On the way back, the sentence is compared with each pattern in turn until
 * one fits. Rewording a pattern therefore also changes which existing report lines are recognised.
 * Nothing here changes after start-up, so the functions can be called in any order.
 */
#include "report/finding_texts.h"

#include <algorithm>

namespace profiler::finding {
namespace {

constexpr std::string_view kValue = "{}";

// The holes are filled by position, so callers must pass values in the order of the sentence:
// kLowDriveSpace takes the drive, then the free MB, then the percentage. Reordering the holes of a
// text means changing its callers too.
constexpr RuleText kTexts[] = {
    {rule::kNoSoundDevice,
     "No sound device was found. Sound may not play at all: check that a sound card or headset "
     "is connected and that its driver is installed."},
    {rule::kOutputMuted,
     "The master volume of '{}' is muted. Unmute it in your computer's sound settings."},
    {rule::kOutputSilent,
     "The master volume of '{}' is at 0. Sound may not be heard; raise it in your computer's "
     "sound settings."},
    {rule::kWaveMuted,
     "The playback line '{}' of '{}' is muted, so the sound of programs may not be heard. Unmute "
     "it in your computer's sound settings."},
    {rule::kWaveSilent,
     "The playback line '{}' of '{}' is at 0, so the sound of programs may not be heard. Raise "
     "it in your computer's sound settings."},
    {rule::kSoundCardMissing,
     "Quellar II is set to use the sound card '{}', which this computer does not seem to have. "
     "Choose one of its sound devices in Quellar II's settings."},
    {rule::kNoQuellarSettings,
     "Neither Quellar 1.x nor Quellar II has stored settings for this account. Quellar may not "
     "have been started by this user yet, or it may run under another account."},
    {rule::kLowDriveSpace,
     "The drive '{}' has only {} MB free ({} % of it). Programs may fail to save files; free "
     "some space on it."},
    {rule::kLowMemory,
     "Only {} % of the physical memory is free. Programs may run slowly or fail; close the "
     "programs you do not need."},
    {rule::kNoPublicAddress,
     "The public address could not be fetched. The computer may be offline, or a proxy or a "
     "firewall may block the page."},
    {rule::kNoLanAddress,
     "No local network address was found. The computer may not be connected to a network."},
    {rule::kFewColours,
     "The screen shows only {} colours. Pictures may look wrong; choose 16-bit colour or more in "
     "the display settings."},
};

// Whether `text` is `pattern` with any text in place of each "{}". Each literal piece is taken at
// its first place after the one before, the last one at the end. A value that holds a piece's
// text can make a line fit no rule, but never another rule: no two rules' texts begin and end
// alike.
bool fits(std::string_view pattern, std::string_view text) {
  std::size_t hole = pattern.find(kValue);
  if (hole == std::string_view::npos) return text == pattern;
  const std::string_view first = pattern.substr(0, hole);
  if (!text.starts_with(first)) return false;
  // With kWaveMuted and "The playback line 'Wave' of 'Card' is muted, ...", the first piece ends
  // at 19, "' of '" is found at 23 and moves `at` to 29, and the rest of the pattern must then end
  // the text.
  std::size_t at = first.size();
  for (;;) {
    const std::size_t begin = hole + kValue.size();
    hole = pattern.find(kValue, begin);
    // For the last piece `hole` is npos, and the huge count that results makes substr run to the
    // end of the pattern.
    const std::string_view piece = pattern.substr(begin, hole - begin);
    if (hole == std::string_view::npos) {
      // The length test keeps the last piece from overlapping text that an earlier piece has
      // already used. `at` never exceeds the text's size, so the subtraction cannot wrap.
      return text.size() - at >= piece.size() && text.ends_with(piece);
    }
    const std::size_t found = text.find(piece, at);
    if (found == std::string_view::npos) return false;
    at = found + piece.size();
  }
}

}  // namespace

std::string_view levelWord(Level level) {
  switch (level) {
    case Level::Problem:
      return "Problem";
    case Level::Warning:
      return "Warning";
    case Level::Note:
      return "Note";
  }
  // Reached only by a value outside the three enumerators.
  return {};
}

std::span<const RuleText> ruleTexts() { return kTexts; }

std::string_view textOfRule(std::string_view rule) {
  const auto* found = std::find_if(std::begin(kTexts), std::end(kTexts),
                                   [&](const RuleText& text) { return text.rule == rule; });
  return found == std::end(kTexts) ? std::string_view() : found->text;
}

// Inserted values are not searched again, so a value that itself holds "{}" stays as it is. Values
// beyond the number of holes are ignored.
std::string fillText(std::string_view pattern, std::span<const std::string> values) {
  std::string text;
  std::size_t next = 0;
  for (std::size_t at = 0;;) {
    const std::size_t hole = pattern.find(kValue, at);
    text.append(pattern.substr(at, hole - at));
    if (hole == std::string_view::npos) break;
    if (next < values.size()) text.append(values[next++]);
    at = hole + kValue.size();
  }
  return text;
}

std::string_view ruleOfText(std::string_view text) {
  // The first fit wins. The level word, colon and TAB must already be cut off, because a pattern
  // is matched from the text's first byte.
  for (const RuleText& rule : kTexts) {
    if (fits(rule.text, text)) return rule.rule;
  }
  return {};
}

ReportLine findingLine(Level level, std::string_view text) {
  return fixedLine(std::string(levelWord(level)) + ":\t" + std::string(text));
}

}  // namespace profiler::finding
