#pragma once

#include <string>

#include "platform/download/download.h"
#include "platform/linux/http_get.h"

namespace profiler {

using DownloadLimits = HttpLimits;

/// Plain HTTP GET with the built-in client (platform/linux/http_get.h). Anything but a complete
/// 2xx answer within the limits is a failed download. Linux keeps no URL cache.
class PosixDownload final : public Download {
 public:
  /// `tempFolder` empty: TMPDIR, else /tmp.
  explicit PosixDownload(std::string tempFolder = {}, DownloadLimits limits = {})
      : tempFolder_(std::move(tempFolder)), limits_(limits) {}

  void deleteUrlCacheEntry(const std::string& url) override;
  Expected<std::string> createPrivateTempFile() override;
  Status downloadToFile(const std::string& url, const std::string& path) override;
  Expected<std::string> readWholeFile(const std::string& path) override;
  Status removeFile(const std::string& path) override;

 private:
  std::string tempFolder_;
  DownloadLimits limits_;
};

}  // namespace profiler
