#pragma once
// The Findings section's texts: the level words, the line for a run that found nothing, and each
// rule's text with "{}" where a value goes. The rules fill them in; the reader matches a line
// back to its rule.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "report/report_line.h"

namespace profiler::finding {

enum class Level { Problem, Warning, Note };

/// "Problem", "Warning", "Note": the word before the colon and the TAB of a finding's line.
std::string_view levelWord(Level level);

inline constexpr std::string_view kNoProblemsFound = "No problems found.";

/// The rules' ids, as the JSON's "Rule" names them.
namespace rule {
inline constexpr std::string_view kTestSoundFailed = "sound.test-failed";
inline constexpr std::string_view kTestSoundNotHeard = "sound.test-not-heard";
inline constexpr std::string_view kTestSoundHeard = "sound.test-heard";
inline constexpr std::string_view kTestSoundUnconfirmed = "sound.test-unconfirmed";
inline constexpr std::string_view kFixedUnmuted = "sound.fixed-unmuted";
inline constexpr std::string_view kFixedRaised = "sound.fixed-raised";
inline constexpr std::string_view kFixedBalanced = "sound.fixed-balanced";
inline constexpr std::string_view kFixFailed = "sound.fix-failed";
inline constexpr std::string_view kNoSoundDevice = "sound.no-device";
inline constexpr std::string_view kServerDown = "sound.server-down";
inline constexpr std::string_view kServiceStopped = "sound.service-stopped";
inline constexpr std::string_view kDevicesDenied = "sound.devices-denied";
inline constexpr std::string_view kDriverProblem = "sound.driver-problem";
inline constexpr std::string_view kDeviceMuted = "sound.device-muted";
inline constexpr std::string_view kDeviceSilent = "sound.device-at-zero";
inline constexpr std::string_view kChannelSilent = "sound.channel-at-zero";
inline constexpr std::string_view kDeviceLow = "sound.device-low";
inline constexpr std::string_view kInputMuted = "sound.input-muted";
inline constexpr std::string_view kInputSilent = "sound.input-at-zero";
inline constexpr std::string_view kDeviceBusy = "sound.device-busy";
inline constexpr std::string_view kOutputMuted = "sound.output-muted";
inline constexpr std::string_view kOutputSilent = "sound.output-at-zero";
inline constexpr std::string_view kWaveMuted = "sound.wave-muted";
inline constexpr std::string_view kWaveSilent = "sound.wave-at-zero";
inline constexpr std::string_view kSoundCardMissing = "quellar.sound-card-missing";
inline constexpr std::string_view kDeviceUnplugged = "quellar.device-unplugged";
inline constexpr std::string_view kDeviceDisabled = "quellar.device-disabled";
inline constexpr std::string_view kNotDefaultOutput = "quellar.not-default-output";
inline constexpr std::string_view kSampleRate = "quellar.sample-rate";
inline constexpr std::string_view kNoQuellarSettings = "quellar.no-settings";
inline constexpr std::string_view kLowDriveSpace = "drive.low-space";
inline constexpr std::string_view kLowMemory = "memory.low";
inline constexpr std::string_view kNoPublicAddress = "network.no-public-address";
inline constexpr std::string_view kNoLanAddress = "network.no-lan-address";
inline constexpr std::string_view kFewColours = "display.few-colours";
}  // namespace rule

struct RuleText {
  std::string_view rule;
  std::string_view text;  ///< "{}" where a value goes
};

/// Every rule's text, one a rule.
std::span<const RuleText> ruleTexts();

/// The texts earlier releases wrote for a rule whose text has changed since, so that their reports
/// still name their rules.
std::span<const RuleText> formerRuleTexts();

/// The meaning of a sound device's driver problem code (CM_PROB_*), as Device Manager says it in
/// short; a general text for a code not known here.
std::string_view driverProblemMeaning(std::uint32_t code);

/// The text of a rule; empty for an id no rule has.
std::string_view textOfRule(std::string_view rule);

/// The rule's text with its "{}" replaced by `values` in order (a missing value leaves nothing).
std::string fillText(std::string_view pattern, std::span<const std::string> values);

/// A rule's text up to the end of its first sentence: what is wrong, before what to do about it.
/// The whole text when it is one sentence.
std::string_view firstSentence(std::string_view pattern);

/// The id of the rule whose text, or a former text, this is, values and all; empty when no
/// rule's text fits (a report of a later release, or a damaged line).
std::string_view ruleOfText(std::string_view text);

/// A finding as its report line: the level word, a colon, a TAB, the text. The values in the text
/// are already guarded and, where details are hidden, masked: the line is written as it stands.
ReportLine findingLine(Level level, std::string_view text);

}  // namespace profiler::finding
