#pragma once
// The user's decimal and thousands separators, as the locale service gives them.

#include "common/number_separators.h"

namespace profiler {

struct Platform;

/// The separators of the user's locale; "." and "," where the locale service gives none.
NumberSeparators userNumberSeparators(Platform& platform);

}  // namespace profiler
