#pragma once
// A library load that another thread holds open until released. While it lasts, that thread
// holds the dynamic loader's lock (slow_constructor_library.cpp), as a thread loading libcurl does
// for the whole load, and any dlopen or dlsym elsewhere waits.

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace profiler::test {

class SlowLibraryLoad {
 public:
  /// Starts loading `library` on a thread of its own and returns once its constructor runs, or
  /// after 5 s (started() tells which).
  explicit SlowLibraryLoad(const char* library)
      : loading_(folder_.string() + "/loading"),
        release_(folder_.string() + "/release"),
        announce_("PROFILER_TEST_LOADING", loading_),
        waitFor_("PROFILER_TEST_RELEASE", release_),
        loader_([library] {
          if (void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL)) ::dlclose(handle);
        }) {
    for (int i = 0; i < 5000 && !std::filesystem::exists(loading_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  SlowLibraryLoad(const SlowLibraryLoad&) = delete;
  SlowLibraryLoad& operator=(const SlowLibraryLoad&) = delete;
  ~SlowLibraryLoad() { release(); }

  bool started() const { return std::filesystem::exists(loading_); }
  /// Lets the load finish and waits for it.
  void release() {
    if (!loader_.joinable()) return;
    std::ofstream(release_).put('\n');
    loader_.join();
  }

 private:
  TempFolder folder_;
  std::string loading_;
  std::string release_;
  ScopedEnvironmentVariable announce_;
  ScopedEnvironmentVariable waitFor_;
  std::thread loader_;
};

}  // namespace profiler::test
