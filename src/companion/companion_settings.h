#pragma once
// Sections 2 to 4 of the problem report: the companion product's stored settings, release II
// (its options and its sound card's settings) and release 1.x.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/run_step.h"
#include "report/report_line.h"

namespace profiler {

class ListBox;
class SettingsStore;

/// What the stored settings hold, as the findings look at it.
struct CompanionSettingsFound {
  bool releaseIIStored = false;  ///< release II has options stored
  bool release1Stored = false;   ///< release 1.x is marked present
  std::string soundCardName;     ///< release II's SoundCardName; empty when it has none
  /// The sound card section's SampleRate in Hz; unset when it is missing or no whole number.
  std::optional<std::uint32_t> soundCardSampleRate;
};

/// A stored sample rate as Hz: decimal digits with blanks around them, from 1 to 1,000,000 Hz.
std::optional<std::uint32_t> parseSampleRate(std::string_view stored);

/// Writes the three sections through `printReportLine` and lists the release II options in
/// `ListSP2` and the release 1.x options in `ListSP1`. A store that cannot be read counts as
/// holding nothing (logged to `log`).
CompanionSettingsFound writeCompanionSettings(SettingsStore& store, ListBox& ListSP2,
                                              ListBox& ListSP1,
                                              const ReportLineSink& printReportLine,
                                              const DebugLog& log = {});

}  // namespace profiler
