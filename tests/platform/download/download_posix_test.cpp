// The public-IP page fetched with libcurl from servers on 127.0.0.1: what counts as a page, why
// a fetch fails, and the private copy that exists only once the page has come.

#include "platform/download/download_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "support/page_server.h"
#include "support/refused_port.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "sysinfo/network_addresses.h"

namespace profiler {
namespace {

using test::httpAnswer;
using test::PageServer;

// A std::string of its own, so the tests can join it to host names with +.
const std::string kPagePath(kPublicIpPagePath);

/// A direct connection whatever proxy the caller's environment names.
struct NoProxy {
  // libcurl takes the proxy for http from the lower-case name only, so HTTP_PROXY needs no entry
  // here.
  test::ScopedEnvironmentVariable httpProxy{"http_proxy", std::nullopt};
  test::ScopedEnvironmentVariable httpsProxy{"https_proxy", std::nullopt};
  test::ScopedEnvironmentVariable allProxy{"all_proxy", std::nullopt};
  test::ScopedEnvironmentVariable allProxyUpper{"ALL_PROXY", std::nullopt};
  // libcurl looks at NO_PROXY only when no_proxy is not set, so this entry also settles what the
  // caller has in the upper-case one.
  test::ScopedEnvironmentVariable noProxy{"no_proxy", "127.0.0.1"};
};

// Counts what lies directly in the folder. Zero after a failed fetch shows that not even a partial
// copy stayed behind.
int entries(const test::TempFolder& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++count;
  }
  return count;
}

/// Whether the thread `tid` of this process sleeps on a lock or a condition (a futex wait).
bool waitsOnALock(pid_t tid) {
  // For a blocked thread this file begins with the number of the system call it is blocked in.
  std::ifstream call("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;  // a running thread's file says "running"
  call >> number;
  // A file that cannot be opened leaves -1, and text such as "running" leaves 0. Neither is the
  // futex call, so both count as not waiting.
  return number == SYS_futex;
}

/// Short limits, so a test of a limit ends soon; the outcome is checked, never the time.
FetchLimits shortLimits() {
  // The limits not set here keep their defaults, the library's name among them.
  FetchLimits limits;
  limits.connectTimeout = std::chrono::milliseconds(1000);
  limits.totalTimeout = std::chrono::milliseconds(1500);
  return limits;
}

/// The reason a failed fetch gives: the message up to its first colon.
std::string reasonOf(const Expected<std::string>& fetched) {
  if (fetched) return "fetched";
  // A failure reads "reason: details", so "time-out: ..." gives "time-out". A message without a
  // colon is taken whole, because find then returns npos.
  const std::string& message = fetched.error().message;
  return message.substr(0, message.find(':'));
}

TEST(PosixDownload, TakesOnlyAWholeTwoHundredAnswerWithinItsLimits) {
  // The guard is not used again but must live to the end of the test, since each fetch depends on
  // the environment it sets.
  NoProxy direct;
  const std::string page = "<script>var ip = '198.51.100.23';</script>";
  struct Case {
    const char* name;
    PageServer::Mode mode;
    std::string answer;
    std::string expectedReason;  ///< "fetched" for a page
  };
  // The size limit is inclusive: 1u << 20 bytes are still a page, while 0x100001 = 1,048,577 is
  // one byte too many. A chunked answer states no total length, so its excess shows only as the
  // bytes arrive. The page cut short promises 500 bytes and sends 22, which must fail and not pass
  // as a short page. The flood of 100 Continue keeps data coming, so only the limit on the total
  // time can end it.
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
      {"status without digits", PageServer::Mode::Answer, httpAnswer("HTTP/1.1 OK", page),
       "status"},
      {"page over 1 MiB", PageServer::Mode::Answer,
       httpAnswer("HTTP/1.1 200 OK", std::string((1u << 20) + 1, 'x')), "size"},
      {"chunked page over 1 MiB", PageServer::Mode::Answer,
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100001\r\n" +
           std::string(0x100001, 'x') + "\r\n0\r\n\r\n",
       "size"},
      {"page exactly 1 MiB", PageServer::Mode::Answer,
       httpAnswer("HTTP/1.1 200 OK", std::string(1u << 20, 'x')), "fetched"},
      {"page cut short", PageServer::Mode::Answer,
       "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\nvar ip = '192.0.2.46';", "transfer"},
      {"server never answers", PageServer::Mode::Silent, "", "time-out"},
      {"endless 100 Continue", PageServer::Mode::ContinueFlood, "", "time-out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    // The server's thread reads c through this reference. The server ends with the loop body,
    // before c moves on to the next case.
    PageServer server(c.mode, [&](const std::string&) { return c.answer; });
    PosixDownload download(temp.string(), shortLimits());
    Expected<std::string> copy = download.downloadToTempFile("http://" + server.host() + kPagePath);
    EXPECT_EQ(reasonOf(copy), c.expectedReason) << (copy ? "" : copy.error().message);
    EXPECT_EQ(entries(temp), copy ? 1 : 0) << "a failed fetch left a copy";
    if (copy) {
      EXPECT_TRUE(download.removeFile(*copy).ok());
    }
  }
}

TEST(PosixDownload, AsksForAFreshPageAndKeepsAPrivateCopyOfIt) {
  NoProxy direct;
  test::TempFolder temp;
  const std::string page = "var ip = '198.51.100.7';";
  PageServer server([&](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", page); });
  // This test sets no short limits, because nothing in it waits for a limit to pass.
  PosixDownload download(temp.string());
  Expected<std::string> copy = download.downloadToTempFile("http://" + server.host() + kPagePath);
  ASSERT_TRUE(copy.ok()) << copy.error().message;
  // Searching from position 0 backwards makes this a test of how the request starts.
  EXPECT_EQ(server.request().rfind("GET " + kPagePath + " HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(server.request().find("Cache-Control: no-cache\r\n"), std::string::npos);
  EXPECT_EQ(copy->rfind(temp.string() + "/profiler-ip-", 0), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(copy->c_str(), &info), 0);
  // The mask leaves the permission bits: the owner may read and write, group and others have no
  // access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(download.readWholeFile(*copy).valueOr(""), page);
  EXPECT_TRUE(download.removeFile(*copy).ok());
  // The file is gone by now, and a second removal has to report that instead of passing silently.
  EXPECT_FALSE(download.removeFile(*copy).ok());
  EXPECT_EQ(entries(temp), 0);
}

TEST(PosixDownload, FollowsRedirectsToHttpOnlyAndAtMostFiveTimes) {
  NoProxy direct;
  const std::string page = "var ip = '192.0.2.80';";
  PageServer target([&](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", page); });
  const std::string targetUrl = "http://" + target.host() + "/moved";
  struct Case {
    const char* name;
    std::string status;
    std::string location;
    std::string expectedReason;
  };
  // The scheme decides, not the server: another port is another server and is still followed. A
  // file: location is refused, so a redirect cannot put a local file in the place of the page.
  const Case cases[] = {
      {"302 to another loopback port", "HTTP/1.1 302 Found", targetUrl, "fetched"},
      {"301 to another loopback port", "HTTP/1.1 301 Moved Permanently", targetUrl, "fetched"},
      {"to a scheme other than http", "HTTP/1.1 302 Found", "ftp://127.0.0.1/ip.txt", "redirect"},
      {"to a local file", "HTTP/1.1 302 Found", "file:///etc/passwd", "redirect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    PageServer mover([&](const std::string&) {
      return httpAnswer(c.status, "moved", "Location: " + c.location + "\r\n");
    });
    PosixDownload download(temp.string(), shortLimits());
    Expected<std::string> copy = download.downloadToTempFile("http://" + mover.host() + kPagePath);
    EXPECT_EQ(reasonOf(copy), c.expectedReason) << (copy ? "" : copy.error().message);
    if (copy) {
      EXPECT_EQ(download.readWholeFile(*copy).valueOr(""), page);
      download.removeFile(*copy);
    }
  }

  // A page that moves to itself: five redirects are followed, the sixth is refused.
  test::TempFolder temp;
  std::mutex selfMutex;  // the server's thread reads what this thread writes once it listens
  // Declared before the server so that it outlives the server's thread. It is filled in
  // afterwards, because the port is known only once the server exists, and before the first
  // request needs it.
  std::string self;
  PageServer loop([&](const std::string&) {
    std::lock_guard<std::mutex> lock(selfMutex);
    return httpAnswer("HTTP/1.1 301 Moved Permanently", "", "Location: " + self + "\r\n");
  });
  {
    std::lock_guard<std::mutex> lock(selfMutex);
    self = "http://" + loop.host() + kPagePath;
  }
  PosixDownload download(temp.string(), shortLimits());
  Expected<std::string> copy = download.downloadToTempFile("http://" + loop.host() + kPagePath);
  EXPECT_EQ(reasonOf(copy), "redirect");
  // The first request and five followed redirects make six. The sixth redirect is refused before
  // it causes a request.
  EXPECT_EQ(loop.requests(), 6);
  EXPECT_EQ(entries(temp), 0);
}

TEST(PosixDownload, SaysWhyTheServerCouldNotBeReached) {
  NoProxy direct;
  test::RefusedLoopbackPort refused;
  // Without a real port the case with nothing listening would prove nothing.
  ASSERT_NE(refused.port(), 0);
  struct Case {
    const char* name;
    std::string url;
    std::string expectedReason;
  };
  const Case cases[] = {
      {"nothing listening", "http://" + refused.host() + kPagePath, "connect"},
      // .invalid never resolves (RFC 6761); a resolver that does not answer ends at the limit.
      {"name that does not resolve", "http://public-ip.invalid" + kPagePath, "lookup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    PosixDownload download(temp.string(), shortLimits());
    Expected<std::string> copy = download.downloadToTempFile(c.url);
    std::string reason = reasonOf(copy);
    // This leniency is for the lookup case alone: a time-out where the connection should be
    // refused still fails the test.
    if (c.expectedReason == "lookup" && reason == "time-out") reason = "lookup";
    EXPECT_EQ(reason, c.expectedReason) << (copy ? "" : copy.error().message);
    EXPECT_EQ(entries(temp), 0);
  }
}

TEST(PosixDownload, WithoutTheLibraryTheFetchFailsAndNamesIt) {
  NoProxy direct;
  test::TempFolder temp;
  PageServer server([](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", "var ip"); });
  FetchLimits limits;
  limits.library = "libcurl-missing-for-a-test.so.4";
  PosixDownload download(temp.string(), limits);
  std::vector<std::string> log;
  // The fetch runs through its real caller here, to show what becomes of the failure. Each log
  // line is copied into a string, since a string_view owns no text.
  std::optional<std::string> address = FetchWanAddress(
      download, server.host(), [&](std::string_view line) { log.emplace_back(line); });
  // The caller gets a fixed text in place of an address, and the reason goes to the log only.
  EXPECT_EQ(address, std::string(kWanFailureText));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("libcurl-missing-for-a-test.so.4"), std::string::npos) << log[0];
  // No request arrived, so the missing library was noticed before any connection was made.
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(entries(temp), 0);
}

// prepare() loads the library while the caller goes on, fetches nothing, and a fetch that comes
// meanwhile waits for that load; the library here takes until the test releases it.
TEST(PosixDownload, PrepareLoadsTheLibraryOnceInTheBackgroundForTheFetchToUse) {
  NoProxy direct;
  test::TempFolder temp;
  // Two files serve as signals between the test and the slow library. The library learns their
  // paths from the environment, so both variables must be set before prepare() starts the load.
  const std::string loading = temp.string() + "/loading";
  const std::string release = temp.string() + "/release";
  test::ScopedEnvironmentVariable announce("PROFILER_TEST_LOADING", loading);
  test::ScopedEnvironmentVariable waitFor("PROFILER_TEST_RELEASE", release);
  PageServer server([](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", "var ip"); });
  FetchLimits limits = shortLimits();
  limits.library = PROFILER_SLOW_LIBRARY;
  {
    PosixDownload download(temp.string(), limits);
    download.prepare();  // returns while the library is still loading
    download.prepare();  // a second call starts nothing
    // Polls for about five seconds at most, so a load that never starts fails the test instead of
    // hanging it.
    for (int i = 0; i < 5000 && !std::filesystem::exists(loading); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(std::filesystem::exists(loading)) << "prepare did not start loading";
    // With the mark removed, a second load would create it again, and its absence is checked at
    // the end.
    std::filesystem::remove(loading);

    // The library is released once the fetch waits for its load, not before.
    std::atomic<pid_t> fetcher{0};
    // The fetching thread writes this and the test reads it only after join(), which puts the two
    // in order without a lock.
    std::optional<Expected<std::string>> fetched;
    std::thread fetch([&] {
      // This is the kernel's thread id, the one /proc uses. It is stored before the fetch begins,
      // so the loop below knows which thread to watch.
      fetcher = ::gettid();
      fetched = download.downloadToTempFile("http://" + server.host() + kPagePath);
    });
    bool waited = false;
    // Zero means that the thread has not started yet, and there is nothing to look at in /proc.
    for (int i = 0; i < 10000 && !waited; ++i) {
      waited = fetcher != 0 && waitsOnALock(fetcher);
      if (!waited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The release is written even if no wait was seen, because otherwise the load would never end
    // and join() would hang.
    std::ofstream(release).put('\n');
    fetch.join();
    // Checked only after join(): leaving the test while the thread is still joinable would end the
    // whole program.
    EXPECT_TRUE(waited) << "the fetch did not wait for the library's load";
    ASSERT_TRUE(fetched.has_value());
    const Expected<std::string>& copy = *fetched;
    ASSERT_FALSE(copy.ok());
    // The library loaded (its constructor ran once, in prepare) but it is no libcurl.
    EXPECT_EQ(copy.error().message.rfind("library: ", 0), 0u) << copy.error().message;
    EXPECT_NE(copy.error().message.find("lacks the calls"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(loading)) << "the library was loaded a second time";
  }
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(entries(temp), 1);  // the release file only
}

TEST(PosixDownload, APreparedDownloadFetchesOnlyWhenAsked) {
  NoProxy direct;
  test::TempFolder temp;
  PageServer server(
      [](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", "var ip = '192.0.2.9';"); });
  PosixDownload download(temp.string(), shortLimits());
  download.prepare();
  EXPECT_EQ(server.requests(), 0);
  Expected<std::string> copy = download.downloadToTempFile("http://" + server.host() + kPagePath);
  ASSERT_TRUE(copy.ok()) << copy.error().message;
  // A request sent by prepare() on its own account up to now would make this two.
  EXPECT_EQ(server.requests(), 1);
  EXPECT_TRUE(download.removeFile(*copy).ok());
}

TEST(PosixDownload, GoesThroughTheProxyTheEnvironmentNames) {
  const std::string body = "<script>var ip = '198.51.100.99';</script>";
  // The page server plays the proxy and answers by itself, without passing the request on.
  PageServer proxy([&](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", body); });
  test::TempFolder temp;
  PosixDownload download(temp.string());
  // The variables are set after the download was made, so this also shows that the proxy is looked
  // up at the fetch and not in the constructor.
  test::ScopedEnvironmentVariable httpProxy("http_proxy", "http://" + proxy.host() + "/");
  test::ScopedEnvironmentVariable noProxy("no_proxy", std::nullopt);
  // With no_proxy unset libcurl falls back to this list. Neither entry matches public-ip.invalid,
  // so the proxy is still used.
  test::ScopedEnvironmentVariable noProxyUpper("NO_PROXY", "localhost,.example.org");
  // The name never resolves: only the proxy can answer for it.
  EXPECT_EQ(FetchWanAddress(download, "public-ip.invalid:8080"), "198.51.100.99");
  // A proxy is sent the whole URL in the request line, where a server gets just the path. The Host
  // line still names the target.
  EXPECT_EQ(
      proxy.request().rfind("GET http://public-ip.invalid:8080" + kPagePath + " HTTP/1.1\r\n", 0),
      0u);
  EXPECT_NE(proxy.request().find("Host: public-ip.invalid:8080\r\n"), std::string::npos);
}

TEST(PosixDownload, NoCopyExistsWhileTheAnswerIsAwaited) {
  NoProxy direct;
  test::TempFolder temp;
  PageServer server(PageServer::Mode::Silent);
  PosixDownload download(temp.string(), shortLimits());
  std::thread fetch([&] { download.downloadToTempFile("http://" + server.host() + kPagePath); });
  // Once the request has arrived, the fetch can only be waiting for its answer, which is the
  // moment to look for a copy. The loop gives up after about 2.5 seconds.
  for (int i = 0; i < 500 && server.requests() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(entries(temp), 0) << "the copy was made before an answer came";
  fetch.join();
  // The time-out that ended the fetch left no copy either.
  EXPECT_EQ(entries(temp), 0);
}

TEST(PosixDownload, ACancelEndsAFetchThatWaitsForItsAnswerAndEveryLaterOne) {
  NoProxy direct;
  test::TempFolder temp;
  PageServer silent(PageServer::Mode::Silent);
  // The limits are long: only the cancel can end the fetch with its reason.
  PosixDownload download(temp.string());
  std::optional<Expected<std::string>> fetched;
  std::thread fetch(
      [&] { fetched = download.downloadToTempFile("http://" + silent.host() + kPagePath); });
  // The cancel must meet a fetch in progress, so it waits until the server has the request, for
  // about ten seconds at most.
  for (int i = 0; i < 2000 && silent.requests() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A failure here does not leave the test, so the thread is still cancelled and joined.
  EXPECT_EQ(silent.requests(), 1);
  download.cancel();
  fetch.join();
  ASSERT_TRUE(fetched);
  EXPECT_EQ(reasonOf(*fetched), "cancelled");

  PageServer answering([](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", "x"); });
  // A cancel lasts for the life of the download: the same object refuses the next fetch before the
  // new server sees a request.
  EXPECT_EQ(reasonOf(download.downloadToTempFile("http://" + answering.host() + kPagePath)),
            "cancelled");
  EXPECT_EQ(answering.requests(), 0);
  EXPECT_EQ(entries(temp), 0);
}

TEST(PosixDownload, ACopyNotYetRemovedGoesWithARunEndedBySignal) {
  test::TempFolder temp;
  // The pipe carries the copy's path from the child to the parent, which cannot see the child's
  // variables.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child alone fetches (no thread of the parent is copied into it), reports the copy's
    // path and is ended by SIGTERM while the copy exists.
    ::close(pipeFds[0]);
    NoProxy direct;
    // Declared outside the block because it is still needed when the server and the download have
    // ended.
    std::string path;
    {
      PageServer server([](const std::string&) { return httpAnswer("HTTP/1.1 200 OK", "x"); });
      PosixDownload download(temp.string());
      path = download.downloadToTempFile("http://" + server.host() + kPagePath).valueOr("");
    }
    // _exit ends the child without the exit handlers it shares with the test program. Status 3
    // tells of a failed write and 4 of a SIGTERM that did not end the child.
    if (::write(pipeFds[1], path.data(), path.size()) < 0) ::_exit(3);
    ::close(pipeFds[1]);
    ::raise(SIGTERM);
    ::_exit(4);
  }
  ::close(pipeFds[1]);
  std::string path;
  char buffer[512];
  // read returns 0 only when each write end is closed, which is why the parent closes its own
  // before this loop. Otherwise the loop would wait for ever.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) path.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Removing the copy must not swallow the signal: the child has to die of SIGTERM itself, as its
  // own parent process would expect to see.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  // Without a path the empty folder below would prove nothing, since a failed fetch leaves it
  // empty too.
  EXPECT_FALSE(path.empty()) << "the child made no copy";
  EXPECT_EQ(entries(temp), 0) << path << " was left behind";
}

}  // namespace
}  // namespace profiler
