#pragma once
// Libraries the program works without (libcurl, libcups, libX11, libXrandr, alsa-lib) are loaded
// with dlopen when first asked for, so a run that never needs one never pays for it.

#include <dlfcn.h>

namespace profiler {

/// Points `function` at the loaded library's symbol `name`; false when the library has none.
template <class Function>
bool lookUp(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace profiler
