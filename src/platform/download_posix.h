#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/download.h"

namespace profiler {

struct DownloadLimits {
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds transferTimeout{15000};  ///< the whole request, connection included
  std::size_t maxBodyBytes = 1u << 20;
};

/// Plain HTTP GET with libcurl, loaded only when a page is fetched. Anything but a complete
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
