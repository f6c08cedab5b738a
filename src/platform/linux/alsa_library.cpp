/*
 * Fills a table of alsa-lib function pointers from a library loaded at run time, and hands it out
 * only when complete.
 */
#include "platform/linux/alsa_library.h"

#include "platform/linux/loaded_library.h"

namespace profiler {
namespace {

// alsa-lib prints its errors to standard error unless told otherwise.
void silentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<const AlsaLibrary> loadAlsaLibrary(const char* name) {
  Expected<void*> loaded = loadLibrary(name);
  if (!loaded) return nullptr;
  void* library = *loaded;
  auto alsa = std::make_unique<AlsaLibrary>();
  AlsaLibrary& table = *alsa;
  bool complete = true;
  PROFILER_ALSA_FUNCTIONS(PROFILER_LOOK_UP)
  if (!complete) return nullptr;
  // Must follow the completeness test, since it calls through the table.
  table.snd_lib_error_set_handler(silentAlsaErrors);
  return alsa;
}

const AlsaLibrary* alsaLibrary() {
  // A failed load is kept too, so later calls do not retry.
  static const std::unique_ptr<const AlsaLibrary> loaded = loadAlsaLibrary("libasound.so.2");
  return loaded.get();
}

}  // namespace profiler
