/*
 * Runs one step and turns an exception from it, RunStopped apart, into a log line and false.
 */
#include "common/run_step.h"

#include <exception>
#include <string>

namespace profiler {

bool runStep(const DebugLog& log, std::string_view name, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const RunStopped&) {
    // Without this handler the catch-all below would swallow the stop.
    throw;
  } catch (const std::exception& e) {
    if (log) log(std::string("skipped ") + std::string(name) + ": " + e.what());
  } catch (...) {
    if (log) log(std::string("skipped ") + std::string(name) + ": unknown failure");
  }
  return false;
}

}  // namespace profiler
