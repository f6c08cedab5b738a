// A library whose loading takes as long as a test wants: its constructor announces itself by
// creating the file PROFILER_TEST_LOADING names, then waits (at most 10 s) until the file
// PROFILER_TEST_RELEASE names exists. While it waits, the thread that loads it holds the
// dynamic loader's lock, as a thread loading a large library does.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

__attribute__((constructor)) static void waitForRelease() {
  const char* loading = std::getenv("PROFILER_TEST_LOADING");
  const char* release = std::getenv("PROFILER_TEST_RELEASE");
  if (loading == nullptr || release == nullptr) return;
  std::FILE* announce = std::fopen(loading, "w");
  if (announce != nullptr) std::fclose(announce);
  timespec pause{0, 1000000};
  for (int i = 0; i < 10000 && access(release, F_OK) != 0; ++i) nanosleep(&pause, nullptr);
}
