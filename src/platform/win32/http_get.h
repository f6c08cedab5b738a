#pragma once
// One GET of a web page with WinINet, bounded in time and size, never through or into the web
// cache.

#include <windows.h>

#include <string>

#include "common/expected.h"
#include "platform/download/fetch_limits.h"

namespace profiler::win32 {

/// The body of a 2xx answer to GET `url` (http or https) with "Cache-Control: no-cache", following
/// redirects to http or https only, through the system's proxy settings. Any other outcome is a
/// failure whose message starts with its reason, as on Linux: "lookup", "connect", "time-out",
/// "status", "size", "redirect" or "transfer".
/// `cancelled`, when given, is an event whose setting ends the wait at once with a failure.
Expected<std::string> httpGet(const std::string& url, const FetchLimits& limits,
                              HANDLE cancelled = nullptr);

}  // namespace profiler::win32
