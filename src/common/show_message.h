#pragma once
// The one callback a collector gets to show a message box.

#include <functional>
#include <string>

namespace profiler {

/// Shows a message box (modal, OK only, the application's title).
using ShowMessage = std::function<void(const std::string&)>;

}  // namespace profiler
