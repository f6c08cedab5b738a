#pragma once
// Fetching the public-IP page into a private temporary copy, and reading that copy once.

#include <string>

#include "common/expected.h"

namespace profiler {

class Download {
 public:
  virtual ~Download() = default;
  /// Drops any copy of the page the platform keeps, so the next download fetches it anew. Its
  /// outcome does not matter to the caller.
  virtual void deleteUrlCacheEntry(const std::string& url) = 0;
  /// Creates a new, empty file in the temp folder that only this user can read, exclusively
  /// (never an existing file), and returns its path.
  virtual Expected<std::string> createPrivateTempFile() = 0;
  /// Saves the page at `url` as the file `path`; succeeds only when the whole page was written.
  virtual Status downloadToFile(const std::string& url, const std::string& path) = 0;
  /// The whole file as bytes.
  virtual Expected<std::string> readWholeFile(const std::string& path) = 0;
  virtual Status removeFile(const std::string& path) = 0;
};

}  // namespace profiler
