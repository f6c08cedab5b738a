#include "platform/linux/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/linux/file_root.h"

namespace profiler {
namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 8;

// Read by the signal handler, so plain storage and lock-free flags only.
char gPaths[kSlots][PATH_MAX];
std::atomic<bool> gInUse[kSlots];
std::mutex gSlotsMutex;  // serializes registering, never taken by the handler
// Files being created and not yet registered. The creating thread blocks the signals, but the
// handler may run on another thread meanwhile (the public-IP copy is made on a worker): it waits
// for the few steps between creating and registering to end.
std::atomic<int> gCreating{0};

void removeTemporaryFilesAndRaise(int signal) {
  // Bounded, so a creator that never finishes cannot keep the process from ending.
  for (long spins = 0; gCreating.load() > 0 && spins < 200'000'000; ++spins) {
  }
  for (int i = 0; i < kSlots; ++i) {
    if (gInUse[i].load()) ::unlink(gPaths[i]);
  }
  // End the way the signal would have ended the process, so the parent sees the signal.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  raise(signal);
}

void installHandlersOnce() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (int signal : kCleanupSignals) {
      struct sigaction current {};
      if (sigaction(signal, nullptr, &current) != 0) continue;
      // A signal the caller chose to ignore (nohup) or to handle stays theirs.
      if (current.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = removeTemporaryFilesAndRaise;
      sigemptyset(&action.sa_mask);
      for (int other : kCleanupSignals) sigaddset(&action.sa_mask, other);
      sigaction(signal, &action, nullptr);
    }
  });
}

}  // namespace

Expected<TemporaryFile> createTemporaryFile(const std::string& prefix) {
  std::string pattern = prefix + "XXXXXX";
  if (pattern.size() >= PATH_MAX) return errnoError(ENAMETOOLONG);
  installHandlersOnce();

  // No signal between creating the file and registering it, or it would be left behind.
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  for (int signal : kCleanupSignals) sigaddset(&blocked, signal);
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  gCreating.fetch_add(1);

  TemporaryFile file;
  int error = 0;
  {
    std::lock_guard<std::mutex> lock(gSlotsMutex);
    int slot = 0;
    while (slot < kSlots && gInUse[slot].load()) ++slot;
    if (slot == kSlots) {
      error = EMFILE;
    } else {
      // mkostemp opens with O_CREAT | O_EXCL and mode 0600: never a link, never someone else's.
      file.fd = mkostemp(pattern.data(), O_CLOEXEC);
      if (file.fd < 0) {
        error = errno;
      } else {
        std::memcpy(gPaths[slot], pattern.c_str(), pattern.size() + 1);
        gInUse[slot].store(true);
        file.path = pattern;
        file.slot = slot;
      }
    }
  }
  gCreating.fetch_sub(1);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (error != 0) return errnoError(error);
  return file;
}

void forgetTemporaryFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  gInUse[slot].store(false);
}

}  // namespace profiler
