#pragma once
// The findings rules as data: each rule an id, a level and a check over the run's facts. The
// texts are the report's (report/finding_texts.h).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "findings/finding_value.h"
#include "findings/run_facts.h"
#include "report/finding_texts.h"

namespace profiler {

// Below these, free space or memory is short enough to be a likely cause. Both for a drive: a
// percentage alone would miss a small disk with a few hundred MB left, and 1 GiB is about what an
// update, a swap file or a session's temporary files take at once.
inline constexpr std::uint64_t kLowFreePercent = 5;
inline constexpr std::uint64_t kLowFreeDriveBytes = std::uint64_t{1} << 30;
/// 256 colours and fewer: a palette display, on which Quellar's pictures and controls show
/// wrongly; every display of the last twenty years offers 16-bit colour or more.
inline constexpr std::uint32_t kMostPaletteBits = 8;

struct FindingRule {
  std::string_view id;
  finding::Level level;
  FindingValues (*check)(const RunFacts& facts);
};

/// The rules in the order their findings are listed: problems, then warnings, then notes.
std::span<const FindingRule> findingRules();

struct Finding {
  finding::Level level;
  std::string_view rule;
  std::string text;
  std::string headline;  ///< the text's first sentence: what is wrong, without what to do
};

/// How a value from the machine is shown in a finding (guarded, masked when details are hidden).
using ShowMachineValue = std::function<std::string(std::string_view)>;

/// Every rule's findings over the facts, in the rules' order.
std::vector<Finding> evaluateFindings(const RunFacts& facts, const ShowMachineValue& show);

}  // namespace profiler
