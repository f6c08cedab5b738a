#pragma once

#include "platform/download/download.h"

namespace profiler {

/// urlmon's URLDownloadToFileA after wininet's DeleteUrlCacheEntryA, into a file that
/// GetTempFileNameA creates in the user's temp folder.
class Win32Download final : public Download {
 public:
  void deleteUrlCacheEntry(const std::string& url) override;
  Expected<std::string> createPrivateTempFile() override;
  Status downloadToFile(const std::string& url, const std::string& path) override;
  Expected<std::string> readWholeFile(const std::string& path) override;
  Status removeFile(const std::string& path) override;
};

}  // namespace profiler
