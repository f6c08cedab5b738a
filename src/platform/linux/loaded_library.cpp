#include "platform/linux/loaded_library.h"

#include <dlfcn.h>

namespace profiler {

Expected<void*> loadLibrary(const std::string& fileName) {
  // RTLD_LOCAL: its symbols stay out of the way of any other copy a toolkit loads.
  void* library = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    return failure(ErrorKind::NotFound, "library: " + fileName + " cannot be loaded (" +
                                            (why != nullptr ? why : "not found") + ")");
  }
  return library;
}

void* symbolOf(void* library, const char* name) { return ::dlsym(library, name); }

}  // namespace profiler
