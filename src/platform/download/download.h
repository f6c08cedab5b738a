#pragma once
// Fetching the public-IP page into a private temporary copy, and reading that copy once.

#include <string>

#include "common/expected.h"

namespace profiler {

class Download {
 public:
  virtual ~Download() = default;
  /// Makes ready, in the background, what a download needs (on Linux, loading the HTTP
  /// library), so that the first download does not wait for it; fetches nothing. Downloads work
  /// without it. Called once, early; later calls do nothing.
  virtual void prepare() {}
  /// Ends a download going on in another thread as soon as the platform can (within a tenth of
  /// a second where it can at all), as a failure, and makes every later one fail at once: the
  /// window that waited for it is gone. Any thread may call it.
  virtual void cancel() {}
  /// Drops any copy of the page the platform keeps, so the next download fetches it anew. Its
  /// outcome does not matter to the caller.
  virtual void deleteUrlCacheEntry(const std::string& url) = 0;
  /// Saves the page at `url` as a new file in the temp folder that only this user can read, and
  /// returns its path. Succeeds only when the whole page was written; on failure no copy is left
  /// and the error says why (for the --verbose log).
  virtual Expected<std::string> downloadToTempFile(const std::string& url) = 0;
  /// The whole file as bytes.
  virtual Expected<std::string> readWholeFile(const std::string& path) = 0;
  virtual Status removeFile(const std::string& path) = 0;
};

}  // namespace profiler
