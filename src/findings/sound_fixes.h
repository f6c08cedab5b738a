#pragma once
// What can be mended of the sound findings, and only that: a muted output or input unmuted, a
// level at 0 or too quiet raised to half, a silent channel set to the level of the other. No
// default device, driver or service is ever changed.

#include <string_view>
#include <vector>

#include "findings/run_facts.h"

namespace profiler {

/// The level a fix raises a device to, in per cent: heard, and never loud.
inline constexpr double kSafeFixPercent = 50;

struct SoundFix {
  SoundDevice device;      ///< as the survey gave it
  std::string_view mends;  ///< the rule whose finding it mends
  SoundFixDone::Kind kind = SoundFixDone::Kind::Unmuted;
  std::vector<double> levels;  ///< Raised, Balanced: each channel's level to set
};

/// The changes that would mend the facts' sound findings, in the findings' order.
std::vector<SoundFix> planSoundFixes(const RunFacts& facts);

/// How the change is told on standard error and in the window: "'Speakers' was muted; it is
/// unmuted now." or why it could not be made.
std::string fixMessage(const SoundFixDone& fix);

/// What a planned fix will change, as the window lists it before asking: "Unmute 'Speakers'."
std::string fixPlanText(const SoundFix& fix);

}  // namespace profiler
