#pragma once
// Module RegEdit: registry values by full path, as text.

#include <string>
#include <string_view>

namespace profiler {

class Registry;

/// The value's data as text (numbers as decimal digits); "" when it cannot be had. Never fails.
std::string ReadRegValue(Registry& registry, std::string_view path);

}  // namespace profiler
