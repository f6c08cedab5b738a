#include "platform/linux/http_fetch.h"

#include <curl/curl.h>

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "common/number_format.h"
#include "platform/linux/loaded_library.h"

namespace profiler {
namespace {

// The libcurl calls a fetch makes: the member's name, then the function's. curl.h makes some of
// the functions macros (type checks), which a member of the same name would set off.
#define PROFILER_CURL_FUNCTIONS(X)         \
  X(globalInit, curl_global_init)          \
  X(easyInit, curl_easy_init)              \
  X(easySetopt, curl_easy_setopt)          \
  X(easyGetinfo, curl_easy_getinfo)        \
  X(easyCleanup, curl_easy_cleanup)        \
  X(easyStrerror, curl_easy_strerror)      \
  X(slistAppend, curl_slist_append)        \
  X(slistFreeAll, curl_slist_free_all)     \
  X(multiInit, curl_multi_init)            \
  X(multiAdd, curl_multi_add_handle)       \
  X(multiPerform, curl_multi_perform)      \
  X(multiPoll, curl_multi_poll)            \
  X(multiInfoRead, curl_multi_info_read)   \
  X(multiRemove, curl_multi_remove_handle) \
  X(multiCleanup, curl_multi_cleanup)

/// Only the header's types and constants are compiled in; the program never links libcurl.
struct CurlApi {
#define PROFILER_CURL_POINTER(member, function) decltype(&::function) member = nullptr;
  PROFILER_CURL_FUNCTIONS(PROFILER_CURL_POINTER)
#undef PROFILER_CURL_POINTER
};

Expected<CurlApi> openCurl(const std::string& name) {
  Expected<void*> loaded = loadLibrary(name);
  if (!loaded) return loaded.error();
  void* library = *loaded;
  CurlApi api{};
  bool complete = true;
#define PROFILER_CURL_LOOK_UP(member, function) \
  complete = lookUp(library, #function, api.member) && complete;
  PROFILER_CURL_FUNCTIONS(PROFILER_CURL_LOOK_UP)
#undef PROFILER_CURL_LOOK_UP
  if (!complete) {
    return failure(ErrorKind::NotSupported, "library: " + name + " lacks the calls a fetch needs");
  }
  // Not thread-safe in older releases, hence under the caller's lock, once.
  if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    return failure(ErrorKind::Failed, "library: " + name + " did not initialize");
  }
  return api;
}

/// Loaded once per run, whoever asks first (prepare or a fetch), and kept, as is a failure to
/// load it: unloading it would run TLS library cleanups behind other users' backs.
Expected<CurlApi> loadCurl(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, Expected<CurlApi>> outcomes;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = outcomes.find(name);
  if (found == outcomes.end()) found = outcomes.emplace(name, openCurl(name)).first;
  return found->second;
}

}  // namespace

void loadFetchLibrary(const FetchLimits& limits) { (void)loadCurl(limits.library); }

namespace {

/// "HTTP/1.1 200 OK", "HTTP/2 200": a version, one blank, exactly three digits, then a blank or
/// the line's end. libcurl itself reads only the first three digits of "2000".
bool wellFormedStatusLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, 5) != "HTTP/") return false;
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos || blank == 5) return false;
  for (char c : line.substr(5, blank - 5)) {
    if ((c < '0' || c > '9') && c != '.') return false;
  }
  std::string_view code = line.substr(blank + 1);
  if (code.size() < 3) return false;
  for (char c : code.substr(0, 3)) {
    if (c < '0' || c > '9') return false;
  }
  return code.size() == 3 || code[3] == ' ';
}

/// How long the fetch waits on its sockets before it looks at the cancel flag again.
constexpr int kCancelCheckMs = 50;

struct Transfer {
  std::size_t maxBody = 0;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};  ///< libcurl's own words on a failure
  bool tooLarge = false;
  bool badStatusLine = false;
  bool atResponseStart = true;  ///< the next header line is a status line
};

size_t onHeader(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  std::string_view line(data, size * count);
  if (transfer.atResponseStart) {
    if (!wellFormedStatusLine(line)) {
      transfer.badStatusLine = true;
      return 0;  // ends the transfer
    }
    // A new answer (after a 100 Continue or a redirect): only the last one's body counts.
    transfer.body.clear();
    transfer.atResponseStart = false;
  } else if (line == "\r\n" || line == "\n") {
    transfer.atResponseStart = true;
  }
  return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.maxBody) {
    transfer.tooLarge = true;
    return 0;  // ends the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

PlatformError fetchFailure(std::string reason, std::string_view detail) {
  return failure(ErrorKind::Failed, reason + ": " + std::string(detail));
}

PlatformError fetchFailure(std::string reason, std::string_view detail, CURLcode code) {
  return fetchFailure(std::move(reason),
                      std::string(detail) + " (curl " + decimal(static_cast<int>(code)) + ")");
}

/// The transfer, through a multi handle so that a cancel is seen between short waits (the easy
/// interface waits up to a second between its progress calls); CURLE_ABORTED_BY_CALLBACK when
/// cancelled.
CURLcode perform(const CurlApi& curl, CURL* handle, const std::atomic<bool>* cancelled) {
  CURLM* multi = curl.multiInit();
  if (multi == nullptr) return CURLE_OUT_OF_MEMORY;
  if (curl.multiAdd(multi, handle) != CURLM_OK) {
    curl.multiCleanup(multi);
    return CURLE_FAILED_INIT;
  }
  CURLcode result = CURLE_OK;
  for (bool done = false; !done;) {
    if (cancelled != nullptr && cancelled->load()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl.multiPerform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl.multiInfoRead(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        result = message->data.result;
        done = true;
      }
    }
    if (!done && curl.multiPoll(multi, nullptr, 0, kCancelCheckMs, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  curl.multiRemove(multi, handle);
  curl.multiCleanup(multi);
  return result;
}

/// The handle's options: the address, the limits, the header, and the callbacks that fill
/// `transfer`, which outlives the handle.
void setOptions(const CurlApi& curl, CURL* handle, const std::string& url,
                const FetchLimits& limits, curl_slist* headers, Transfer& transfer) {
  curl.easySetopt(handle, CURLOPT_URL, url.c_str());
  curl.easySetopt(handle, CURLOPT_ERRORBUFFER, transfer.errorText);
  curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);  // the fetch runs beside other threads
  // A name lookup that outlives the connect limit is left to finish on its own: without this,
  // cleaning up the handle waits for the resolver thread, as long as the name servers take.
  curl.easySetopt(handle, CURLOPT_QUICK_EXIT, 1L);
  curl.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easySetopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                  static_cast<long>(limits.connectTimeout.count()));
  curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  curl.easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  if (headers != nullptr) curl.easySetopt(handle, CURLOPT_HTTPHEADER, headers);
  curl.easySetopt(handle, CURLOPT_HEADERFUNCTION, &onHeader);
  curl.easySetopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, &onBody);
  curl.easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
}

/// The failure a transfer's outcome stands for, named by its kind ("lookup", "connect" ...);
/// none when libcurl finished it.
std::optional<PlatformError> curlFailure(CURLcode result, const std::string& detail,
                                         long redirects) {
  switch (result) {
    case CURLE_OK:
      return std::nullopt;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return fetchFailure("lookup", detail);
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return fetchFailure("connect", detail);
    case CURLE_OPERATION_TIMEDOUT:
      // libcurl says "Resolving timed out" when the name lookup used the time up.
      if (detail.rfind("Resolving", 0) == 0) return fetchFailure("lookup", detail);
      return fetchFailure("time-out", detail);
    case CURLE_TOO_MANY_REDIRECTS:
      return fetchFailure("redirect", detail);
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Either a Location with a scheme other than http(s) ("Protocol ... not supported"), or an
      // answer whose status line libcurl refuses ("Unsupported response code/HTTP version").
      if (detail.rfind("Protocol", 0) == 0) {
        return fetchFailure(redirects > 0 ? "redirect" : "transfer", detail);
      }
      return fetchFailure("status", detail);
    case CURLE_WEIRD_SERVER_REPLY:
      return fetchFailure("status", detail);
    default:
      return fetchFailure("transfer", detail, result);
  }
}

}  // namespace

Expected<std::string> fetchPage(const std::string& url, const FetchLimits& limits,
                                const std::atomic<bool>* cancelled) {
  Expected<CurlApi> loaded = loadCurl(limits.library);
  if (!loaded) return loaded.error();
  const CurlApi& curl = *loaded;

  CURL* handle = curl.easyInit();
  if (handle == nullptr) return fetchFailure("transfer", "libcurl made no handle");
  curl_slist* headers = curl.slistAppend(nullptr, "Cache-Control: no-cache");
  Transfer transfer;
  transfer.maxBody = limits.maxBodyBytes;
  setOptions(curl, handle, url, limits, headers, transfer);

  CURLcode result = perform(curl, handle, cancelled);
  long status = 0;
  curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  long redirects = 0;
  curl.easyGetinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects);
  curl.easyCleanup(handle);
  if (headers != nullptr) curl.slistFreeAll(headers);

  if (result == CURLE_ABORTED_BY_CALLBACK) return fetchFailure("cancelled", "the run was stopped");
  std::string detail =
      transfer.errorText[0] != '\0' ? transfer.errorText : curl.easyStrerror(result);
  if (transfer.badStatusLine) return fetchFailure("status", "a malformed status line");
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    return fetchFailure("size", "the page is larger than " +
                                    decimal(static_cast<std::uint64_t>(limits.maxBodyBytes)) +
                                    " bytes");
  }
  if (std::optional<PlatformError> failed = curlFailure(result, detail, redirects)) return *failed;
  if (status < 200 || status > 299) {
    std::string text = "the server answered " + decimal(static_cast<std::int64_t>(status));
    // A redirect without a usable Location header ends here too.
    return fetchFailure(status >= 300 && status <= 399 ? "redirect" : "status", text);
  }
  return std::move(transfer.body);
}

}  // namespace profiler
