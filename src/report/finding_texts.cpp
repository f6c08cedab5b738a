/*
 * Builds the sentences of the Findings section and recognises them again when a report is read
 * back. One table pairs rule ids with their current texts, a second keeps earlier wordings, and
 * both mark values with the same "{}". On the way out textOfRule finds a pattern, fillText puts
 * the values in and findingLine adds the level word; on the way back ruleOfText tries a text
 * against both tables and gives the id. The tables are constant and hold string literals, so views
 * of them stay valid for the whole run, and nothing here keeps state between calls.
 */
#include "report/finding_texts.h"

#include <algorithm>

namespace profiler::finding {
namespace {

// fillText and fits both search for this exact pair, so writer and reader agree on where a value
// goes. It has no numbered form: "{0}" would stay in the text as it is.
constexpr std::string_view kValue = "{}";

// A text is both output and a key for reading, as ruleOfText compares report lines with these
// words. When one is reworded, the old wording has to go to kFormerTexts, or reports already
// written with it no longer give their rule. Values go in by position, so the order and number of
// the "{}" bind the code that passes them: kDriverProblem takes the device, then the meaning, then
// the code.
constexpr RuleText kTexts[] = {
    {rule::kTestSoundFailed, "The test sound could not be played on '{}': {}."},
    {rule::kTestSoundNotHeard,
     "The test sound played on '{}' was not heard. Check that the speakers or headphones on it "
     "are connected, switched on and turned up."},
    {rule::kTestSoundHeard, "The test sound played on '{}' was heard."},
    {rule::kTestSoundUnconfirmed,
     "The test sound was played on '{}'; whether it was heard was not confirmed."},
    {rule::kFixedUnmuted, "This program unmuted '{}', which was muted."},
    {rule::kFixedRaised, "This program raised '{}' from {} % to {} %."},
    {rule::kFixedBalanced,
     "This program set the silent channel of '{}' to {} %, the level of the other."},
    {rule::kFixFailed, "This program could not change '{}': {}."},
    {rule::kNoSoundDevice,
     "No sound device was found. Sound may not play at all: check that a sound card or headset "
     "is connected and that its driver is installed."},
    {rule::kServerDown,
     "The sound server '{}' does not answer ({}), so programs cannot play or record sound. "
     "Restart it: log out and in again, or restart the computer."},
    {rule::kServiceStopped,
     "The audio service '{}' is {}, so no program can play or record sound. Start it in "
     "Services (services.msc), or restart the computer."},
    {rule::kDevicesDenied,
     "This account may not open the computer's sound devices, so programs cannot play or record "
     "sound. Add the account to the group 'audio', or log in at the computer itself."},
    {rule::kDriverProblem,
     "The sound device '{}' has a driver problem: {} (code {}). Update or reinstall its driver "
     "in Device Manager."},
    {rule::kDeviceMuted,
     "The sound output '{}' is muted, so nothing plays through it. Unmute it in your computer's "
     "sound settings."},
    {rule::kDeviceSilent,
     "The sound output '{}' is at 0 %, so nothing can be heard from it. Raise its volume in your "
     "computer's sound settings."},
    {rule::kChannelSilent,
     "One channel ({}) of the sound output '{}' is at 0 % while another is at {} %, so one "
     "speaker or one side of the headphones stays silent. Centre the balance in your computer's "
     "sound settings."},
    {rule::kDeviceLow,
     "The sound output '{}' is at only {} %, so sound may be too quiet to hear. Raise its volume "
     "in your computer's sound settings."},
    {rule::kInputMuted,
     "The recording input '{}' is muted, so nothing can be recorded from it. Unmute it in your "
     "computer's sound settings."},
    {rule::kInputSilent,
     "The recording input '{}' is at 0 %, so nothing can be recorded from it. Raise its level in "
     "your computer's sound settings."},
    {rule::kDeviceBusy,
     "The sound device '{}' is held by the program '{}' (process {}), so other programs may not "
     "play through it. Close that program, or set it to share the device."},
    {rule::kOutputMuted,
     "The output '{}' of '{}' is muted, so nothing plays through it. Unmute it in your "
     "computer's sound settings."},
    {rule::kOutputSilent,
     "The output '{}' of '{}' is at 0, so nothing can be heard from it. Raise it in your "
     "computer's sound settings."},
    {rule::kWaveMuted,
     "The playback line '{}' of '{}' on '{}' is muted, so the sound of programs is not heard. "
     "Unmute it in your computer's sound settings."},
    {rule::kWaveSilent,
     "The playback line '{}' of '{}' on '{}' is at 0, so the sound of programs is not heard. "
     "Raise it in your computer's sound settings."},
    {rule::kSoundCardMissing,
     "Quellar II is set to use the sound card '{}', which this computer does not seem to have. "
     "If it is a USB interface, check that it is plugged in and switched on; otherwise choose one "
     "of this computer's sound devices in Quellar II's settings."},
    {rule::kDeviceUnplugged,
     "Quellar II's device '{}' is unplugged. Plug it in again (a USB interface may also be "
     "switched off), or choose another device in Quellar II's settings."},
    {rule::kDeviceDisabled,
     "Quellar II's device '{}' is disabled. Enable it in your computer's sound settings, or "
     "choose another device in Quellar II's settings."},
    {rule::kNotDefaultOutput,
     "Quellar II plays through '{}', which is not the default output ('{}'): the sound of other "
     "programs goes to the default one. This is fine if it is meant so."},
    {rule::kSampleRate,
     "Quellar II is set to {} Hz for '{}', while the device runs at {} Hz. If sound crackles or "
     "does not start, choose {} Hz in Quellar II's sound card settings."},
    {rule::kNoQuellarSettings,
     "Neither Quellar 1.x nor Quellar II has stored settings for this account. Quellar may not "
     "have been started by this user yet, or it may run under another account."},
    {rule::kLowDriveSpace,
     "The drive '{}' has only {} MiB free ({} % of it). Programs may fail to save files; free "
     "some space on it."},
    {rule::kLowMemory,
     "Only {} % of the physical memory is free. Programs may run slowly or fail; close the "
     "programs you do not need."},
    {rule::kNoPublicAddress,
     "The public address could not be fetched, so this report lacks it. This does not affect "
     "sound; the computer may be offline, or a proxy or a firewall may block the page."},
    {rule::kNoLanAddress,
     "No local network address was found. The computer may not be connected to a network."},
    {rule::kFewColours,
     "The screen shows only {} colours. Pictures may look wrong; choose 16-bit colour or more in "
     "the display settings."},
};

// The texts of release 1.0.2, read back from its reports.
constexpr RuleText kFormerTexts[] = {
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
    {rule::kLowDriveSpace,
     "The drive '{}' has only {} MB free ({} % of it). Programs may fail to save files; free "
     "some space on it."},
    {rule::kNoPublicAddress,
     "The public address could not be fetched. The computer may be offline, or a proxy or a "
     "firewall may block the page."},
};

// Device Manager's problem codes (CM_PROB_* of cfg.h) that sound devices meet, in short.
struct ProblemMeaning {
  // Looked up by equality from the front, so the entries need no order; of two with the same code
  // the first would win.
  std::uint32_t code;
  // A clause without a full stop, so that it can stand inside a sentence: "has a driver problem:
  // it cannot start (code 10)".
  std::string_view meaning;
};
constexpr ProblemMeaning kDriverProblems[] = {
    {1, "it is not configured correctly"},
    {3, "its driver may be damaged, or the system is short of memory"},
    {10, "it cannot start"},
    {12, "it cannot find enough free resources"},
    {14, "it cannot work until the computer is restarted"},
    {18, "its drivers must be installed again"},
    {19, "its settings in the registry are incomplete or damaged"},
    {21, "Windows is removing it"},
    {22, "it is disabled"},
    {24, "it is not present, not working, or has no drivers installed"},
    {28, "its drivers are not installed"},
    {29, "the firmware does not give it the resources it needs"},
    {31, "it is not working properly: Windows cannot load its drivers"},
    {32, "its driver's service is disabled"},
    {37, "its driver failed to start"},
    {38, "an earlier instance of its driver is still in memory"},
    {39, "its driver is damaged or missing"},
    {43, "Windows stopped it after it reported problems"},
    {45, "it is not connected to the computer"},
    {47, "it was prepared for safe removal"},
    {48, "its driver is blocked from starting"},
    {52, "its driver's signature cannot be verified"},
};

// Whether `text` is `pattern` with any text in place of each "{}". Each literal piece is taken at
// its first place after the one before, the last one at the end. A value that holds a piece's
// text can make a line fit no rule, but never another rule: no two rules' texts begin and end
// alike.
bool fits(std::string_view pattern, std::string_view text) {
  std::size_t hole = pattern.find(kValue);
  // A text without values, such as kNoSoundDevice's, must match to the last byte.
  if (hole == std::string_view::npos) return text == pattern;
  const std::string_view first = pattern.substr(0, hole);
  // The words before the first value are anchored at the start, so a line that still has its level
  // word in front does not fit.
  if (!text.starts_with(first)) return false;
  // The first byte of `text` not matched yet. It never passes text.size(), which keeps the
  // subtraction below from wrapping.
  std::size_t at = first.size();
  for (;;) {
    const std::size_t begin = hole + kValue.size();
    hole = pattern.find(kValue, begin);
    // After the last "{}" `hole` is npos and the count is huge; substr cuts it to what is left, so
    // the piece is the pattern's tail.
    const std::string_view piece = pattern.substr(begin, hole - begin);
    if (hole == std::string_view::npos) {
      // The tail must lie wholly behind what is already matched; ends_with alone would let the two
      // share bytes. For "The test sound played on '{}' was heard." `at` is 26 and the tail has 12
      // bytes, so a fitting text has at least 38; with "Speakers" it has 46.
      return text.size() - at >= piece.size() && text.ends_with(piece);
    }
    // The first place leaves the longest rest for the pieces still to come. An empty value fits
    // too, as the piece may start right at `at`.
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
  // Reached only by a value outside the enum; findingLine would then begin its line with the bare
  // colon.
  return {};
}

std::span<const RuleText> ruleTexts() { return kTexts; }

// A rule may be absent here, or stand here more than once after several changes of wording:
// ruleOfText needs just one fit.
std::span<const RuleText> formerRuleTexts() { return kFormerTexts; }

// 22 gives "it is disabled"; 2, which the table lacks, falls through to the general clause, so the
// caller has something to print for any number.
std::string_view driverProblemMeaning(std::uint32_t code) {
  for (const ProblemMeaning& known : kDriverProblems) {
    if (known.code == code) return known.meaning;
  }
  return "Windows reports that it does not work";
}

// Ids are compared byte for byte, case included. The result still holds its "{}" and needs
// fillText before it is shown. No text in the table is empty, so an empty result can only mean an
// unknown id.
std::string_view textOfRule(std::string_view rule) {
  const auto* found = std::find_if(std::begin(kTexts), std::end(kTexts),
                                   [&](const RuleText& text) { return text.rule == rule; });
  return found == std::end(kTexts) ? std::string_view() : found->text;
}

// Copies the pattern piece by piece with the next value at each "{}". With "Speakers", "10" and
// "50", kFixedRaised's text becomes "This program raised 'Speakers' from 10 % to 50 %." Values
// beyond the last "{}" are ignored.
std::string fillText(std::string_view pattern, std::span<const std::string> values) {
  std::string text;
  std::size_t next = 0;
  for (std::size_t at = 0;;) {
    const std::size_t hole = pattern.find(kValue, at);
    text.append(pattern.substr(at, hole - at));
    if (hole == std::string_view::npos) break;
    if (next < values.size()) text.append(values[next++]);
    // The search goes on in the pattern, behind the placeholder, so a value that itself holds "{}"
    // is copied as it is and takes up no further value.
    at = hole + kValue.size();
  }
  return text;
}

std::string_view firstSentence(std::string_view pattern) {
  // A full stop counts only with a blank after it, so the dots in "services.msc" and "1.x" end
  // nothing. A value may hold ". " as well, so cut the pattern first and fill it afterwards;
  // fillText ignores the values this leaves over, such as the fourth of kSampleRate.
  const std::size_t end = pattern.find(". ");
  // end + 1 keeps the full stop and drops the blank. The result is a view into `pattern` and must
  // not outlive the characters behind it.
  return end == std::string_view::npos ? pattern : pattern.substr(0, end + 1);
}

// Expects the text alone, without the level word, colon and TAB that findingLine puts in front.
// The first fit wins, so a new text must not also fit the lines of a rule further down.
std::string_view ruleOfText(std::string_view text) {
  for (const RuleText& rule : kTexts) {
    if (fits(rule.text, text)) return rule.rule;
  }
  // A line with "900 MB free" fails the current drive text, whose piece is " MiB free (", and gets
  // its id kLowDriveSpace here.
  for (const RuleText& rule : kFormerTexts) {
    if (fits(rule.text, text)) return rule.rule;
  }
  return {};
}

ReportLine findingLine(Level level, std::string_view text) {
  return fixedLine(std::string(levelWord(level)) + ":\t" + std::string(text));
}

}  // namespace profiler::finding
