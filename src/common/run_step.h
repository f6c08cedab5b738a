#pragma once
// "Skip and go on": a step that fails is logged for support and the next step runs.

#include <functional>
#include <string_view>

namespace profiler {

using DebugLog = std::function<void(std::string_view)>;

/// Thrown by a step when the whole run is to end at once (its window was closed): runStep lets
/// it pass, so that no later step runs.
struct RunStopped {};

/// Runs the step; a failure inside it ends only that step. Returns false when it failed.
bool runStep(const DebugLog& log, std::string_view name, const std::function<void()>& step);

}  // namespace profiler
