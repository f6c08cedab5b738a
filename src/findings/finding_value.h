#pragma once
// A value put into a finding's text, and the values of the findings a rule makes.

#include <string>
#include <vector>

namespace profiler {

struct FindingValue {
  std::string text;
  bool fromMachine = false;  ///< a name the machine gave: guarded, and hidden like free text
};

/// The values of each finding a rule makes, in order; empty when it holds not.
using FindingValues = std::vector<std::vector<FindingValue>>;

}  // namespace profiler
