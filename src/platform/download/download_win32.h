#pragma once

#include <atomic>

#include "platform/download/download.h"

namespace profiler {

/// urlmon's URLDownloadToFileA after wininet's DeleteUrlCacheEntryA, into a file that
/// GetTempFileNameA creates in the user's temp folder; a failed download removes it again.
class Win32Download final : public Download {
 public:
  /// A download that has not begun fails at once; URLDownloadToFileA, once called, has no way to
  /// be ended from another thread.
  void cancel() override { cancelled_.store(true); }
  void deleteUrlCacheEntry(const std::string& url) override;
  Expected<std::string> downloadToTempFile(const std::string& url) override;
  Expected<std::string> readWholeFile(const std::string& path) override;
  Status removeFile(const std::string& path) override;

 private:
  std::atomic<bool> cancelled_{false};
};

}  // namespace profiler
