#pragma once
// Libraries the program works without (libcurl, libcups, libX11, libXrandr, alsa-lib) are loaded
// when first asked for, so a run that never needs one never pays for it, and a machine without
// one still runs. Each has one table of the functions it is used through (an X-macro of names),
// kept in a function-local static so that it is loaded once per process, whatever thread asks.

#include <string>

#include "common/expected.h"

namespace profiler {

/// Loads the library of that file name and keeps it loaded for the rest of the process; a
/// failure "library: <name> cannot be loaded (<loader's reason>)" when it cannot be.
Expected<void*> loadLibrary(const std::string& fileName);

/// The address of the loaded library's symbol `name`; nullptr when it has none.
void* symbolOf(void* library, const char* name);

/// Points `function` at the loaded library's symbol `name`; false when the library has none.
template <class Function>
bool lookUp(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(symbolOf(library, name));
  return function != nullptr;
}

}  // namespace profiler

/// A table member for the C function `name`, typed as the header declares it.
#define PROFILER_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
/// Looks `name` up into `table.name`; `complete` turns false when it is missing.
#define PROFILER_LOOK_UP(name) \
  complete = ::profiler::lookUp(library, #name, table.name) && complete;
