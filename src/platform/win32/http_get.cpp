#include "platform/win32/http_get.h"

// clang-format off
#include <windows.h>
#include <wininet.h>
// clang-format on

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "common/number_format.h"
#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler::win32 {
namespace {

using Clock = std::chrono::steady_clock;

struct CloseInternet {
  void operator()(void* handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, CloseInternet>;

// Nothing is read from or written to the web cache: each run asks the server itself, and a
// page never stays on disk. Redirects are followed here, so that each target is checked.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;

PlatformError fetchFailure(std::string_view reason, std::string_view detail) {
  return failure(ErrorKind::Failed, std::string(reason) + ": " + std::string(detail));
}

/// A failed WinINet call, named by its reason as the Linux fetch names libcurl's codes.
PlatformError callFailure(std::string_view call, DWORD code) {
  std::string_view reason = "transfer";
  switch (code) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
      reason = "lookup";
      break;
    case ERROR_INTERNET_CANNOT_CONNECT:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_INVALID_CERT:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
      reason = "connect";
      break;
    case ERROR_INTERNET_TIMEOUT:
      reason = "time-out";
      break;
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:
      reason = "status";
      break;
    default:
      break;
  }
  return fetchFailure(reason, failedWithCode(call, code));
}

/// A blocking call that failed as its time ran out failed for the time-out, whatever its code
/// (Wine answers a receive time-out with ERROR_INTERNET_CONNECTION_ABORTED).
PlatformError blockingFailure(std::string_view call, DWORD code, Clock::time_point deadline) {
  if (Clock::now() + std::chrono::milliseconds(50) >= deadline) {
    return fetchFailure("time-out", failedWithCode(call, code) + " as the time ran out");
  }
  return callFailure(call, code);
}

/// The time left before `deadline` in whole milliseconds, at least 1 (0 means "no limit" to
/// WinINet); nothing once it has passed.
std::optional<DWORD> millisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return std::nullopt;
  return static_cast<DWORD>(std::min<std::int64_t>(left.count(), 0x7fffffff));
}

void setTimeout(HINTERNET handle, DWORD option, DWORD milliseconds) {
  InternetSetOptionW(handle, option, &milliseconds, sizeof milliseconds);
}

/// The time-outs of the next blocking calls on `handle`, cut to what is left of the whole.
bool boundCalls(HINTERNET handle, const FetchLimits& limits, Clock::time_point deadline) {
  std::optional<DWORD> left = millisecondsLeft(deadline);
  if (!left) return false;
  auto connect = static_cast<DWORD>(limits.connectTimeout.count());
  setTimeout(handle, INTERNET_OPTION_CONNECT_TIMEOUT, std::min(connect, *left));
  setTimeout(handle, INTERNET_OPTION_SEND_TIMEOUT, *left);
  setTimeout(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, *left);
  return true;
}

/// A header of the answer as text; nothing when the answer has none.
std::optional<std::wstring> header(HINTERNET request, DWORD which) {
  std::wstring value(256, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (HttpQueryInfoW(request, which, value.data(), &bytes, nullptr)) {
      value.resize(bytes / sizeof(wchar_t));
      return value;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    value.resize(bytes / sizeof(wchar_t) + 1);
  }
  return std::nullopt;
}

/// The status code when the status line holds exactly three digits ("HTTP/1.1 2000 OK" does not).
std::optional<int> statusCode(HINTERNET request) {
  std::optional<std::wstring> text = header(request, HTTP_QUERY_STATUS_CODE);
  if (!text || text->size() != 3) return std::nullopt;
  int code = 0;
  for (wchar_t c : *text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    code = code * 10 + (c - L'0');
  }
  return code;
}

PlatformError tooLarge(const FetchLimits& limits) {
  return fetchFailure("size", "the page is larger than " +
                                  decimal(static_cast<std::uint64_t>(limits.maxBodyBytes)) +
                                  " bytes");
}

PlatformError timedOut(const FetchLimits& limits) {
  return fetchFailure("time-out",
                      "no whole page within " +
                          decimal(static_cast<std::int64_t>(limits.totalTimeout.count())) + " ms");
}

/// A request and the connection it goes over; the request is closed first.
struct Exchange {
  InternetHandle connection;
  InternetHandle request;
};

/// The parts of an http or https address that a request needs; nothing for any other scheme.
struct Target {
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;  ///< with the query
  bool secure = false;
};

std::optional<Target> targetOf(const std::wstring& url) {
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = 1;  // nonzero: asks for the part, as a pointer into `url`
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlW(url.c_str(), 0, 0, &parts)) return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    return std::nullopt;
  }
  Target target;
  target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  target.port = parts.nPort;
  target.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.path.empty()) target.path = L"/";
  target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  return target;
}

/// The request sent and its answer's headers come. The time-outs are set on the connection,
/// whose requests take them: WinINet (Wine's among them) applies the send and receive
/// time-outs of a connection or a request, never those of the session.
Expected<Exchange> send(HINTERNET session, const Target& target, const FetchLimits& limits,
                        Clock::time_point deadline, DWORD_PTR context) {
  Exchange exchange;
  exchange.connection.reset(InternetConnectW(session, target.host.c_str(), target.port, nullptr,
                                             nullptr, INTERNET_SERVICE_HTTP, 0, context));
  if (!exchange.connection) return callFailure("InternetConnectW", GetLastError());
  if (!boundCalls(exchange.connection.get(), limits, deadline)) return timedOut(limits);
  DWORD flags = kRequestFlags | (target.secure ? INTERNET_FLAG_SECURE : 0);
  exchange.request.reset(HttpOpenRequestW(exchange.connection.get(), L"GET", target.path.c_str(),
                                          nullptr, nullptr, nullptr, flags, context));
  if (!exchange.request) return callFailure("HttpOpenRequestW", GetLastError());
  if (!HttpSendRequestW(exchange.request.get(), L"Cache-Control: no-cache\r\n",
                        static_cast<DWORD>(-1), nullptr, 0)) {
    return blockingFailure("HttpSendRequestW", GetLastError(), deadline);
  }
  return exchange;
}

/// `location` taken relative to `base`, as a browser would.
std::optional<std::wstring> combined(const std::wstring& base, const std::wstring& location) {
  std::wstring url(2048, L'\0');
  DWORD length = static_cast<DWORD>(url.size());
  if (!InternetCombineUrlW(base.c_str(), location.c_str(), url.data(), &length, 0)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    url.resize(length + 1);
    length = static_cast<DWORD>(url.size());
    if (!InternetCombineUrlW(base.c_str(), location.c_str(), url.data(), &length, 0)) {
      return std::nullopt;
    }
  }
  url.resize(length);
  return url;
}

/// The body, read as it comes: a byte cap, and the deadline checked after every read, so a page
/// that trickles in ends at the deadline as one that never comes does.
Expected<std::string> readBody(HINTERNET request, const FetchLimits& limits,
                               Clock::time_point deadline) {
  std::optional<std::wstring> length = header(request, HTTP_QUERY_CONTENT_LENGTH);
  if (length) {
    std::string digits = utf8FromWide(*length);
    std::uint64_t announced = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), announced);
    if (error == std::errc::result_out_of_range ||
        (error == std::errc{} && announced > limits.maxBodyBytes)) {
      return tooLarge(limits);
    }
  }
  std::string body;
  char buffer[16384];
  for (;;) {
    std::optional<DWORD> left = millisecondsLeft(deadline);
    if (!left) return timedOut(limits);
    setTimeout(request, INTERNET_OPTION_RECEIVE_TIMEOUT, *left);
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      return blockingFailure("InternetQueryDataAvailable", GetLastError(), deadline);
    }
    if (available == 0) return body;
    DWORD wanted = std::min<DWORD>(available, sizeof buffer);
    DWORD read = 0;
    if (!InternetReadFile(request, buffer, wanted, &read)) {
      return blockingFailure("InternetReadFile", GetLastError(), deadline);
    }
    if (read == 0) return body;
    if (body.size() + read > limits.maxBodyBytes) return tooLarge(limits);
    body.append(buffer, read);
  }
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

/// WinINet tells, on the fetching thread, when a connection stands; the context is the event
/// that the waiting thread waits for.
void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, void*, DWORD) {
  if (status == INTERNET_STATUS_CONNECTED_TO_SERVER && context != 0) {
    SetEvent(reinterpret_cast<HANDLE>(context));
  }
}

/// The fetch itself, on the calling thread; `connected` (may be null) is set once a connection
/// stands.
Expected<std::string> fetchOnce(const std::string& url, const FetchLimits& limits,
                                HANDLE connected) {
  const Clock::time_point deadline = Clock::now() + limits.totalTimeout;
  InternetHandle session(
      InternetOpenW(L"computer-profiler", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return callFailure("InternetOpenW", GetLastError());
  DWORD oneTry = 1;
  InternetSetOptionW(session.get(), INTERNET_OPTION_CONNECT_RETRIES, &oneTry, sizeof oneTry);
  if (connected != nullptr) InternetSetStatusCallbackW(session.get(), &onStatus);
  const auto context = reinterpret_cast<DWORD_PTR>(connected);

  std::wstring current = wideFromUtf8(url);
  for (long redirects = 0;; ++redirects) {
    std::optional<Target> target = targetOf(current);
    if (!target) {
      return fetchFailure(redirects > 0 ? "redirect" : "transfer",
                          "not an http or https address: " + utf8FromWide(current));
    }
    Expected<Exchange> exchange = send(session.get(), *target, limits, deadline, context);
    if (!exchange) return exchange.error();
    HINTERNET request = exchange->request.get();
    std::optional<int> status = statusCode(request);
    if (!status) return fetchFailure("status", "a malformed status line");
    if (*status >= 200 && *status <= 299) return readBody(request, limits, deadline);
    std::string answered = "the server answered " + decimal(static_cast<std::uint64_t>(*status));
    if (!isRedirect(*status)) {
      return fetchFailure(*status >= 300 && *status <= 399 ? "redirect" : "status", answered);
    }
    std::optional<std::wstring> location = header(request, HTTP_QUERY_LOCATION);
    if (!location) return fetchFailure("redirect", answered + " without a Location");
    if (redirects >= limits.maxRedirects) {
      return fetchFailure(
          "redirect", "more than " + decimal(static_cast<std::uint64_t>(redirects)) + " redirects");
    }
    std::optional<std::wstring> next = combined(current, *location);
    if (!next) return fetchFailure("redirect", "an unusable Location: " + utf8FromWide(*location));
    current = std::move(*next);
  }
}

/// What the fetching thread hands to the waiting one; whichever lets go last frees it.
struct Handover {
  HANDLE connected = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::mutex mutex;
  std::optional<Expected<std::string>> page;  ///< guarded by mutex
  Handover() = default;
  Handover(const Handover&) = delete;
  Handover& operator=(const Handover&) = delete;
  ~Handover() {
    if (connected != nullptr) CloseHandle(connected);
    if (done != nullptr) CloseHandle(done);
  }
};

DWORD waitMilliseconds(std::chrono::milliseconds limit) {
  // A little past the limit, so that WinINet's own time-out, and its reason, come first.
  constexpr std::chrono::milliseconds kGrace{500};
  return static_cast<DWORD>(std::max<std::int64_t>(0, (limit + kGrace).count()));
}

}  // namespace

Expected<std::string> httpGet(const std::string& url, const FetchLimits& limits, HANDLE cancelled) {
  // WinINet bounds neither the name lookup (Wine's waits for the C library's resolver, a minute
  // and more when no name server answers) nor, in some releases, the connect: the fetch runs on
  // a thread of its own, and one that outlives its limits is left to end on its own.
  auto handover = std::make_shared<Handover>();
  if (handover->connected == nullptr || handover->done == nullptr)
    return fetchOnce(url, limits, {});
  const Clock::time_point start = Clock::now();
  try {
    std::thread([handover, url, limits] {
      Expected<std::string> page = fetchOnce(url, limits, handover->connected);
      {
        std::lock_guard<std::mutex> lock(handover->mutex);
        handover->page = std::move(page);
      }
      SetEvent(handover->done);
    }).detach();
  } catch (const std::system_error&) {
    return fetchOnce(url, limits, {});
  }
  // A closed window ends the wait at once; the fetching thread then ends on its own.
  const DWORD count = cancelled != nullptr ? 3 : 2;
  HANDLE events[] = {handover->done, handover->connected, cancelled};
  DWORD woke =
      WaitForMultipleObjects(count, events, FALSE, waitMilliseconds(limits.connectTimeout));
  if (woke == WAIT_OBJECT_0 + 1) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(start + limits.totalTimeout -
                                                                      Clock::now());
    HANDLE doneOrCancelled[] = {handover->done, cancelled};
    woke = WaitForMultipleObjects(count - 1, doneOrCancelled, FALSE, waitMilliseconds(left));
    if (woke == WAIT_OBJECT_0 + 1) woke = WAIT_OBJECT_0 + 2;
  }
  if (woke == WAIT_OBJECT_0 + 2)
    return failure(ErrorKind::Failed, "cancelled: the window was closed");
  std::lock_guard<std::mutex> lock(handover->mutex);
  if (handover->page) return std::move(*handover->page);
  if (woke == WAIT_TIMEOUT) {
    return fetchFailure("time-out",
                        "no connection within " +
                            decimal(static_cast<std::int64_t>(limits.connectTimeout.count())) +
                            " ms (the name lookup included)");
  }
  return timedOut(limits);
}

}  // namespace profiler::win32
