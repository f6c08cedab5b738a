#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/download/download.h"
#include "platform/linux/http_fetch.h"

namespace profiler {

/// A GET with libcurl (http_fetch.h). The copy is created only once the whole page has come,
/// and until it is removed a run ended by SIGINT, SIGTERM or SIGHUP removes it too
/// (temporary_files.h). Linux keeps no URL cache.
class PosixDownload final : public Download {
 public:
  /// `tempFolder` empty: TMPDIR, else /tmp.
  explicit PosixDownload(std::string tempFolder = {}, FetchLimits limits = {})
      : tempFolder_(std::move(tempFolder)), limits_(std::move(limits)) {}
  /// Waits for a library load that prepare() started.
  ~PosixDownload() override;
  PosixDownload(const PosixDownload&) = delete;
  PosixDownload& operator=(const PosixDownload&) = delete;

  /// Loads libcurl on a thread of its own: about 15 ms on a small machine, with its TLS and
  /// name-service libraries, which would otherwise come first in every fetch.
  void prepare() override;
  void cancel() override { cancelled_.store(true); }
  void deleteUrlCacheEntry(const std::string& url) override;
  Expected<std::string> downloadToTempFile(const std::string& url) override;
  Expected<std::string> readWholeFile(const std::string& path) override;
  Status removeFile(const std::string& path) override;

 private:
  std::string tempFolder_;
  FetchLimits limits_;
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  std::map<std::string, int> registered_;  ///< copy path -> its signal-cleanup slot
  std::thread loader_;
};

}  // namespace profiler
