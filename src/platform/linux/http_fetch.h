#pragma once
// One GET of a web page with libcurl, loaded at run time on the thread that fetches, so a run
// that never fetches pays nothing for it and a machine without it still runs.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

#include "common/expected.h"

namespace profiler {

struct FetchLimits {
  std::chrono::milliseconds connectTimeout{5000};  ///< name lookup included
  std::chrono::milliseconds totalTimeout{15000};   ///< the whole request, redirects included
  std::size_t maxBodyBytes = 1u << 20;             ///< a longer body is a failed request
  long maxRedirects = 5;
  /// The library's file name for dlopen; tests name a missing one.
  std::string library = "libcurl.so.4";
};

/// The body of a 2xx answer to GET `url` (http or https) with "Cache-Control: no-cache",
/// following redirects to http or https only, through the proxy the environment names as curl
/// reads it. Any other outcome is a failure whose message starts with its reason: "lookup",
/// "connect", "time-out", "status", "size", "redirect", "library", "transfer" or "cancelled"
/// (`cancelled` became true: the fetch ends within a tenth of a second of it).
Expected<std::string> fetchPage(const std::string& url, const FetchLimits& limits,
                                const std::atomic<bool>* cancelled = nullptr);

/// Loads and initializes the library `limits` names, as the first fetch would; a fetch that
/// comes meanwhile waits for it rather than loading it twice. The outcome is the first fetch's
/// to report.
void loadFetchLibrary(const FetchLimits& limits);

}  // namespace profiler
