#pragma once
// Module RegEdit: registry values by full path, as text.

#include <string>
#include <string_view>

#include "common/run_step.h"

namespace profiler {

class Registry;

/// The value's data as text (numbers as decimal digits); "" when it cannot be had, with the
/// reason in `log` ("<path>: <reason>"). Never fails.
std::string ReadRegValue(Registry& registry, std::string_view path, const DebugLog& log = {});

}  // namespace profiler
