#include "platform/linux/alsa_library.h"

#include <dlfcn.h>

#include "platform/linux/loaded_library.h"

namespace profiler {
namespace {

// alsa-lib prints its errors to standard error unless told otherwise.
void silentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<const AlsaLibrary> loadAlsaLibrary(const char* name) {
  void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto alsa = std::make_unique<AlsaLibrary>();
  bool complete = true;
#define PROFILER_ALSA_LOOK_UP(function) \
  complete = lookUp(library, #function, alsa->function) && complete;
  PROFILER_ALSA_FUNCTIONS(PROFILER_ALSA_LOOK_UP)
#undef PROFILER_ALSA_LOOK_UP
  if (!complete) {
    ::dlclose(library);
    return nullptr;
  }
  // The library stays loaded for the rest of the run.
  alsa->snd_lib_error_set_handler(silentAlsaErrors);
  return alsa;
}

const AlsaLibrary* alsaLibrary() {
  static const std::unique_ptr<const AlsaLibrary> loaded = loadAlsaLibrary("libasound.so.2");
  return loaded.get();
}

}  // namespace profiler
