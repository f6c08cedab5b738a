// The public-IP page fetched with WinINet from servers on 127.0.0.1, under Wine: what counts as a
// page, why a fetch fails, the same limits as on Linux, and nothing left in the web cache.

#include "platform/download/download_win32.h"

#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <wininet.h>
// clang-format on

#include <chrono>
#include <string>

#include "platform/win32/text.h"
#include "support/page_server.h"
#include "support/refused_port.h"
#include "sysinfo/network_addresses.h"

namespace profiler {
namespace {

using test::httpAnswer;
using test::PageServer;

const std::string kPagePath(kPublicIpPagePath);

/// Short limits, so a test of a limit ends soon; the outcome is checked, never the time.
FetchLimits shortLimits() {
  FetchLimits limits;
  limits.connectTimeout = std::chrono::milliseconds(1000);
  limits.totalTimeout = std::chrono::milliseconds(1500);
  return limits;
}

/// The reason a failed fetch gives: the message up to its first colon.
std::string reasonOf(const Expected<std::string>& fetched) {
  if (fetched) return "fetched";
  const std::string& message = fetched.error().message;
  return message.substr(0, message.find(':'));
}

/// Whether the web cache holds a copy of `url`.
bool cached(const std::string& url) {
  DWORD size = 0;
  if (GetUrlCacheEntryInfoW(win32::wideFromUtf8(url).c_str(), nullptr, &size)) return true;
  return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

bool exists(const std::string& path) {
  return GetFileAttributesW(win32::wideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(Win32Download, TakesOnlyAWholeTwoHundredAnswerWithinItsLimits) {
  const std::string page = "<script>var ip = '198.51.100.23';</script>";
  struct Case {
    const char* name;
    PageServer::Mode mode;
    std::string answer;
    std::string expectedReason;  ///< "fetched" for a page
  };
  const Case cases[] = {
      {"page", PageServer::Mode::Answer, httpAnswer("HTTP/1.1 200 OK", page), "fetched"},
      {"no content is still a page", PageServer::Mode::Answer,
       httpAnswer("HTTP/1.1 204 No Content", ""), "fetched"},
      {"chunked page", PageServer::Mode::Answer,
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nvar ip\r\n0\r\n\r\n", "fetched"},
      {"not found", PageServer::Mode::Answer, httpAnswer("HTTP/1.1 404 Not Found", page), "status"},
      {"server error", PageServer::Mode::Answer, httpAnswer("HTTP/1.1 500 Oops", page), "status"},
      {"four-digit status", PageServer::Mode::Answer, httpAnswer("HTTP/1.1 2000 OK", page),
       "status"},
      {"page over 1 MiB", PageServer::Mode::Answer,
       httpAnswer("HTTP/1.1 200 OK", std::string((1u << 20) + 1, 'x')), "size"},
      {"chunked page over 1 MiB", PageServer::Mode::Answer,
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100001\r\n" +
           std::string(0x100001, 'x') + "\r\n0\r\n\r\n",
       "size"},
      {"page exactly 1 MiB", PageServer::Mode::Answer,
       httpAnswer("HTTP/1.1 200 OK", std::string(1u << 20, 'x')), "fetched"},
      {"server never answers", PageServer::Mode::Silent, "", "time-out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageServer server(c.mode, [&](const std::string&) { return c.answer; });
    Win32Download download(shortLimits());
    const std::string url = "http://" + server.host() + kPagePath;
    Expected<std::string> copy = download.downloadToTempFile(url);
    EXPECT_EQ(reasonOf(copy), c.expectedReason) << (copy ? "" : copy.error().message);
    EXPECT_FALSE(cached(url)) << "the web cache kept the page";
    if (copy) {
      EXPECT_TRUE(download.readWholeFile(*copy).ok());
      EXPECT_TRUE(download.removeFile(*copy).ok());
    }
  }
}

TEST(Win32Download, AsksForAFreshPageAndKeepsItsCopyInTheUsersTempFolder) {
  const std::string page = "var ip = '198.51.100.7';";
  PageServer server([&](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", page); });
  Win32Download download;
  Expected<std::string> copy = download.downloadToTempFile("http://" + server.host() + kPagePath);
  ASSERT_TRUE(copy.ok()) << copy.error().message;
  EXPECT_EQ(server.request().rfind("GET " + kPagePath + " HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(server.request().find("Cache-Control: no-cache\r\n"), std::string::npos)
      << server.request();
  wchar_t temp[MAX_PATH + 1] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
  EXPECT_EQ(copy->rfind(win32::utf8FromWideField(temp), 0), 0u) << *copy;
  EXPECT_EQ(download.readWholeFile(*copy).valueOr(""), page);
  EXPECT_TRUE(download.removeFile(*copy).ok());
  EXPECT_FALSE(exists(*copy));
}

TEST(Win32Download, FollowsRedirectsToHttpOnlyAndAtMostFiveTimes) {
  const std::string page = "var ip = '192.0.2.80';";
  PageServer target([&](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", page); });
  const std::string targetUrl = "http://" + target.host() + "/moved";
  struct Case {
    const char* name;
    std::string status;
    std::string location;
    std::string expectedReason;
  };
  const Case cases[] = {
      {"302 to another loopback port", "HTTP/1.1 302 Found", targetUrl, "fetched"},
      {"301 to another loopback port", "HTTP/1.1 301 Moved Permanently", targetUrl, "fetched"},
      {"307 to a path on the same server", "HTTP/1.1 307 Temporary Redirect", "/elsewhere",
       "status"},  // relative, and answered there with 410 Gone
      {"to a scheme other than http", "HTTP/1.1 302 Found", "ftp://127.0.0.1/ip.txt", "redirect"},
      {"to a local file", "HTTP/1.1 302 Found", "file:///C:/windows/win.ini", "redirect"},
      {"no Location", "HTTP/1.1 302 Found", "", "redirect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageServer mover([&](const std::string& request) {
      if (request.rfind("GET /elsewhere ", 0) == 0) return httpAnswer("HTTP/1.1 410 Gone", "");
      std::string location = c.location.empty() ? "" : "Location: " + c.location + "\r\n";
      return httpAnswer(c.status, "moved", location);
    });
    Win32Download download(shortLimits());
    Expected<std::string> copy = download.downloadToTempFile("http://" + mover.host() + kPagePath);
    EXPECT_EQ(reasonOf(copy), c.expectedReason) << (copy ? "" : copy.error().message);
    if (copy) {
      EXPECT_EQ(download.readWholeFile(*copy).valueOr(""), page);
      download.removeFile(*copy);
    }
  }

  // A page that moves to itself: five redirects are followed, the sixth is refused.
  std::string self;
  PageServer loop([&](const std::string&) {
    return httpAnswer("HTTP/1.1 301 Moved Permanently", "", "Location: " + self + "\r\n");
  });
  self = "http://" + loop.host() + kPagePath;
  Win32Download download(shortLimits());
  EXPECT_EQ(reasonOf(download.downloadToTempFile(self)), "redirect");
  EXPECT_EQ(loop.requests(), 6);
}

TEST(Win32Download, AFetchThatFailsGivesTheWanFailureText) {
  test::RefusedLoopbackPort refused;
  ASSERT_NE(refused.port(), 0);
  PageServer large([](const std::string&) {
    return httpAnswer("HTTP/1.1 200 OK", "var ip = '203.0.113.9';" + std::string(2000000, ' '));
  });
  for (const std::string& host : {refused.host(), large.host()}) {
    SCOPED_TRACE(host);
    Win32Download download(shortLimits());
    std::string log;
    std::optional<std::string> address =
        FetchWanAddress(download, host, [&](std::string_view line) { log += line; });
    // The same text as on Linux, never the caption kept for a copy that cannot be read back.
    EXPECT_EQ(address, std::string(kWanFailureText));
    EXPECT_EQ(log.rfind("WAN address: the page was not fetched: ", 0), 0u) << log;
  }
}

}  // namespace
}  // namespace profiler
