#pragma once
// Temporary files that must not outlive an interrupted run: a run ended by SIGINT, SIGTERM or
// SIGHUP removes them before it ends the way the signal would have ended it.

#include <string>

#include "common/expected.h"

namespace profiler {

/// A new file, created exclusively (never through a link) with owner-only permissions, named
/// after `prefix` plus six random characters. It stays registered for removal on those signals
/// until `forgetTemporaryFile` is called; the descriptor is close-on-exec.
struct TemporaryFile {
  int fd = -1;
  std::string path;
  int slot = -1;
};
Expected<TemporaryFile> createTemporaryFile(const std::string& prefix);

/// The file no longer needs removing on a signal (it was renamed or removed).
void forgetTemporaryFile(int slot);

}  // namespace profiler
