#pragma once
// The bounds every fetch of the public-IP page keeps, on every platform.

#include <chrono>
#include <cstddef>
#include <string>

namespace profiler {

struct FetchLimits {
  std::chrono::milliseconds connectTimeout{5000};  ///< name lookup included
  std::chrono::milliseconds totalTimeout{15000};   ///< the whole request, redirects included
  std::size_t maxBodyBytes = 1u << 20;             ///< a longer body is a failed request
  long maxRedirects = 5;
  /// Linux: the HTTP library's file name for dlopen; tests name a missing one.
  std::string library = "libcurl.so.4";
};

}  // namespace profiler
