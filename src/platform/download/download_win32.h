#pragma once

#include <atomic>

#include "platform/download/download.h"
#include "platform/download/fetch_limits.h"

namespace profiler {

/// A GET with WinINet (win32/http_get.h) that keeps the same limits as the Linux fetch and
/// neither reads nor fills the web cache. The copy is created in the user's temp folder only once
/// the whole page has come, so a run that ends during the fetch leaves none.
class Win32Download final : public Download {
 public:
  explicit Win32Download(FetchLimits limits = {});
  ~Win32Download() override;
  Win32Download(const Win32Download&) = delete;
  Win32Download& operator=(const Win32Download&) = delete;
  /// Ends a download's wait at once, and fails one that has not begun: the window was closed.
  void cancel() override;
  /// wininet's DeleteUrlCacheEntryA: a copy an older release or another program left.
  void deleteUrlCacheEntry(const std::string& url) override;
  Expected<std::string> downloadToTempFile(const std::string& url) override;
  Expected<std::string> readWholeFile(const std::string& path) override;
  Status removeFile(const std::string& path) override;

 private:
  FetchLimits limits_;
  std::atomic<bool> cancelled_{false};
  void* cancelEvent_ = nullptr;  ///< a manual-reset event, set by cancel()
};

}  // namespace profiler
