/*
 * Fills a table of function pointers from a shared library and hands it out whole or not at all.
 */
#include "platform/linux/pulse_library.h"

#include <string>
#include <utility>

namespace profiler {

Expected<std::unique_ptr<const PulseLibrary>> loadPulseLibrary(const char* name) {
  Expected<void*> loaded = loadLibrary(name);
  if (!loaded) return loaded.error();
  void* library = *loaded;
  auto pulse = std::make_unique<PulseLibrary>();
  PulseLibrary& table = *pulse;
  bool complete = true;
  PROFILER_PULSE_FUNCTIONS(PROFILER_LOOK_UP)
  if (!complete) {
    return failure(ErrorKind::NotSupported,
                   std::string("library: ") + name + " lacks a function the sound server needs");
  }
  return std::unique_ptr<const PulseLibrary>(std::move(pulse));
}

Expected<const PulseLibrary*> pulseLibrary() {
  // A local static is initialized once, even with several threads calling, and keeps a failure
  // too: a later call does not try again.
  static const Expected<std::unique_ptr<const PulseLibrary>> loaded =
      loadPulseLibrary("libpulse.so.0");
  if (!loaded) return loaded.error();
  return loaded->get();
}

}  // namespace profiler
