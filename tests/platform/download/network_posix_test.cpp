// The public-IP page fetched from a small HTTP server on 127.0.0.1, and this machine's LAN address.

#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "common/number_format.h"
#include "platform/download/download_posix.h"
#include "platform/linux/http_get.h"
#include "platform/sockets/sockets_posix.h"
#include "support/refused_port.h"
#include "support/scoped_environment.h"
#include "sysinfo/network_addresses.h"

namespace profiler {
namespace {

enum class Answer { Page, NotFound, Silent, Raw };

/// Answers every request with one fixed response (`Raw`: the body is the whole answer), or never
/// answers at all.
class PageServer {
 public:
  // Everything is ready when the constructor returns: the socket already listens, so a client that
  // connects before the thread accepts is queued.
  PageServer(Answer answer, std::string body) : answer_(answer), body_(std::move(body)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system for a free one, which getsockname reads back, so servers of
    // parallel runs do not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started here and not in the initialiser list, because mutex_ and request_ are declared after
    // thread_ and would not exist yet.
    thread_ = std::thread([this] { serve(); });
  }
  ~PageServer() {
    // The order matters: the flag ends the thread's loops, the join waits for that, and only then
    // is the socket closed, so the thread never polls a closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  std::string host() const { return "127.0.0.1:" + decimal(port_); }
  /// The last request received, whole; the serving thread writes it.
  std::string request() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
  }

 private:
  // Waits in slices of 50 ms so that stop_ is noticed soon; false is returned only when the server
  // is stopping.
  bool waitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }
  void sendAll(int client, const std::string& response) {
    size_t sent = 0;
    // send may take only part of a large page, so the rest is offered again until all is sent.
    while (sent < response.size() && !stop_) {
      // A client that gives up on an oversized page closes early. MSG_NOSIGNAL turns the resulting
      // SIGPIPE, which would kill the test program, into an error that ends the loop.
      ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  }
  void serve() {
    // Serves one connection at a time; the next client waits in the queue until this one is
    // closed.
    while (waitReadable(listener_)) {
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string received;
      char buffer[4096];
      // A request may arrive in pieces. The blank line ends it, since the GET requests expected
      // here have no body.
      while (received.find("\r\n\r\n") == std::string::npos && waitReadable(client)) {
        ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
      }
      {
        // Stored before the answer goes out, so a test that has its page also finds its request.
        // The lock is released at once, which keeps request() from blocking while a silent server
        // waits.
        std::lock_guard<std::mutex> lock(mutex_);
        request_ = received;
      }
      // Keeps the connection open without a byte, so only the client's own time limit can end the
      // fetch.
      if (answer_ == Answer::Silent) {
        while (!stop_) ::usleep(20000);
      } else if (answer_ == Answer::Raw) {
        sendAll(client, body_);
      } else {
        std::string status = answer_ == Answer::Page ? "200 OK" : "404 Not Found";
        std::string response =
            "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\n" +
            "Content-Length: " + decimal(static_cast<std::uint64_t>(body_.size())) +
            "\r\nConnection: close\r\n\r\n" + body_;
        sendAll(client, response);
      }
      ::close(client);
    }
  }

  Answer answer_;
  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  // Atomic because the destructor sets it while the serving thread reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Mutable so that the const request() can lock it.
  mutable std::mutex mutex_;
  std::string request_;  ///< guarded by mutex_
};

struct TempFolder {
  TempFolder() {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/profiler-test-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  // rmdir removes only an empty folder, so a copy left behind keeps the folder in place.
  ~TempFolder() { ::rmdir(path.c_str()); }
  int entries() const {
    int count = 0;
    DIR* dir = ::opendir(path.c_str());
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      // readdir reports "." and ".." too, which must not count as files.
      count += (name != "." && name != "..") ? 1 : 0;
    }
    ::closedir(dir);
    return count;
  }
  std::string path;
};

/// A direct connection whatever proxy the caller's environment names.
struct NoProxy {
  test::ScopedEnvironmentVariable httpProxy{"http_proxy", std::nullopt};
  test::ScopedEnvironmentVariable noProxy{"no_proxy", "127.0.0.1"};
};

// Covers the path from socket to address: whatever goes wrong, the caller sees the same failure
// text and no file remains.
TEST(PosixDownload, FetchesThePublicIpPageFromAServerOnLoopback) {
  NoProxy direct;
  const std::string failed(kWanFailureText);
  struct Case {
    const char* name;
    Answer answer;
    std::string body;
    std::string expected;
  };
  // The first chunked row splits the marker: 6 bytes "var ip", then hex 14 = 20 bytes with the
  // address, so it is found only in the joined body. The 404 and oversized pages do contain an
  // address, which must not be used. The page cut short announces 500 bytes and sends far fewer.
  const Case cases[] = {
      {"page with marker", Answer::Page, "<script>var ip = '198.51.100.23';</script>",
       "198.51.100.23"},
      {"page without marker", Answer::Page, "<html>hello</html>", failed},
      {"not found", Answer::NotFound, "<html>var ip = '10.9.9.9';</html>", failed},
      {"server never answers", Answer::Silent, "", failed},
      {"a 5 MB page", Answer::Page, "var ip = '1.2.3.4';" + std::string(5u << 20, 'x'), failed},
      {"chunked page", Answer::Raw,
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
       "6\r\nvar ip\r\n14;note=x\r\n = '192.0.2.44';</sc\r\n0\r\n\r\n",
       "192.0.2.44"},
      {"page until the connection closes", Answer::Raw,
       "HTTP/1.0 200 OK\r\n\r\nvar ip = '192.0.2.45';", "192.0.2.45"},
      {"page cut short", Answer::Raw,
       "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\nvar ip = '192.0.2.46';", failed},
      {"a 5 MB chunked page", Answer::Raw,
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n500000\r\n" +
           std::string(0x500000, 'x') + "\r\n0\r\n\r\n",
       failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    PageServer server(c.answer, c.body);
    DownloadLimits limits;
    limits.transferTimeout = std::chrono::milliseconds(1500);  // the silent server's wait
    PosixDownload download(temp.path, limits);
    EXPECT_EQ(FetchWanAddress(download, server.host()), c.expected);
    EXPECT_EQ(temp.entries(), 0) << "the temporary copy was left behind";
    if (c.answer != Answer::Silent) {
      EXPECT_EQ(server.request().rfind("GET /resources/tools/getpublicip.shtml HTTP/1.1\r\n", 0),
                0u);
      EXPECT_NE(server.request().find("Cache-Control: no-cache\r\n"), std::string::npos);
    }
  }
}

TEST(PosixDownload, GoesThroughTheProxyTheEnvironmentNames) {
  const std::string body = "<script>var ip = '198.51.100.99';</script>";
  PageServer proxy(Answer::Page, body);
  TempFolder temp;
  PosixDownload download(temp.path);
  test::ScopedEnvironmentVariable httpProxy("http_proxy", "http://" + proxy.host() + "/");
  test::ScopedEnvironmentVariable noProxy("no_proxy", std::nullopt);
  test::ScopedEnvironmentVariable noProxyUpper("NO_PROXY", "localhost,.example.org");
  // The name never resolves: only the proxy can answer for it.
  EXPECT_EQ(FetchWanAddress(download, "public-ip.invalid:8080"), "198.51.100.99");
  // The proxy must receive the absolute URL, as it has no other way to know the target's scheme,
  // host and port together.
  EXPECT_EQ(
      proxy.request().rfind(
          "GET http://public-ip.invalid:8080/resources/tools/getpublicip.shtml HTTP/1.1\r\n", 0),
      0u);
  EXPECT_NE(proxy.request().find("Host: public-ip.invalid:8080\r\n"), std::string::npos);
}

// Tests the choice alone, on plain strings, with no connection and no environment involved.
TEST(HttpProxy, NoProxyEntriesBypassIt) {
  struct Case {
    const char* name;
    const char* host;
    const char* httpProxy;
    const char* noProxy;
    std::optional<std::string> expected;  ///< host:port of the proxy, nullopt for direct
  };
  // A proxy without a port gets 1080. An entry matches the host itself and its subdomains, with or
  // without a leading dot, but only at a label boundary: "notexample.com" ends in "example.com"
  // and still goes through the proxy. "::1:8080" is host ::1 joined to port 8080, the brackets
  // being removed.
  const Case cases[] = {
      {"no proxy set", "a.example.com", "", "", std::nullopt},
      {"proxy with port", "a.example.com", "http://proxy.lan:3128", "", "proxy.lan:3128"},
      {"proxy without scheme or port", "a.example.com", "proxy.lan", "", "proxy.lan:1080"},
      {"IPv6 proxy", "a.example.com", "http://[::1]:8080/", "", "::1:8080"},
      {"domain suffix", "a.example.com", "proxy.lan:3128", "other.net, .example.com", std::nullopt},
      {"suffix without dot", "a.example.com", "proxy.lan:3128", "example.com", std::nullopt},
      {"not a label boundary", "notexample.com", "proxy.lan:3128", "example.com", "proxy.lan:3128"},
      {"exact host, any case", "Example.COM", "proxy.lan:3128", "example.com", std::nullopt},
      {"star", "a.example.com", "proxy.lan:3128", "*", std::nullopt},
      {"address", "127.0.0.1", "proxy.lan:3128", "localhost,127.0.0.1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto proxy = proxyFor(c.host, c.httpProxy, c.noProxy);
    // Two layers: the outer result says whether the setting could be understood, and the inner
    // optional is empty for a direct connection.
    ASSERT_TRUE(proxy.ok());
    std::optional<std::string> got;
    if (proxy->has_value()) got = (*proxy)->host + ":" + (*proxy)->port;
    EXPECT_EQ(got, c.expected);
  }
  // A proxy of an unsupported kind is an error and does not fall back to a direct connection.
  EXPECT_FALSE(proxyFor("a.example.com", "socks5://proxy.lan:1080", "").ok());
}

// Feeds answers straight to the reader, so framing and limits are tested without sockets or
// timing.
TEST(HttpResponseReader, FindsTheBodyWhicheverWayItIsFramed) {
  struct Case {
    const char* name;
    std::string answer;
    bool closes;  ///< the server closes the connection after the answer
    HttpResponseReader::State expected;
    int status;
    std::string body;
  };
  using State = HttpResponseReader::State;
  // With the limit of 16 bytes, an announced length of 17 fails before any body byte comes, and
  // two chunks of 9 fail at the second, since 18 > 16. Chunk sizes are hexadecimal: "A" brings the
  // ten digits. Chunked framing beats Content-Length, and two differing lengths are refused
  // because the end of the body would be ambiguous.
  const Case cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, State::Complete, 200,
       "hello"},
      {"length, bytes beyond it ignored", "HTTP/1.1 200 OK\r\ncontent-length:2\r\n\r\nhello", false,
       State::Complete, 200, "he"},
      {"empty body", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", false, State::Complete,
       204, ""},
      {"chunked with extension and trailer",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n3;x=1\r\nabc\r\n"
       "A\r\n0123456789\r\n0\r\nX-Trailer: 1\r\n\r\n",
       false, State::Complete, 200, "abc0123456789"},
      {"chunked wins over length",
       "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n"
       "1\r\nz\r\n0\r\n\r\n",
       false, State::Complete, 200, "z"},
      {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\n\r\nok", true,
       State::Complete, 201, "ok"},
      {"until close", "HTTP/1.0 404 Not Found\r\n\r\ngone", true, State::Complete, 404, "gone"},
      {"length cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", true, State::Failed,
       200, "hello"},
      {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true,
       State::Failed, 200, "ab"},
      {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
       State::Failed, 200, ""},
      {"chunk longer than its size",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n", false,
       State::Failed, 200, "a"},
      {"two different lengths",
       "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, State::Failed,
       200, ""},
      {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Failed,
       200, ""},
      {"announced length above the limit", "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n", false,
       State::Failed, 200, ""},
      {"chunks above the limit",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\n"
       "9\r\n123456789\r\n0\r\n\r\n",
       false, State::Failed, 200, "123456789"},
      {"until close above the limit", "HTTP/1.1 200 OK\r\n\r\n" + std::string(17, 'x'), true,
       State::Failed, 200, ""},
      {"status with a sign", "HTTP/1.1 -04 Not Found\r\nContent-Length: 0\r\n\r\n", false,
       State::Failed, 0, ""},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", true, State::Failed, 0, ""},
      {"no answer at all", "", true, State::Failed, 0, ""},
  };
  for (const Case& c : cases) {
    // Feeding single bytes puts a break at each position, so the reader must keep its place inside
    // status lines, headers and chunk sizes.
    for (bool byteByByte : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", byte by byte" : ", at once"));
      HttpResponseReader reader(16);
      State state = State::NeedMore;
      if (byteByByte) {
        // Stops at the first final state, as the reader is not fed after it has completed or
        // failed.
        for (std::size_t i = 0; i < c.answer.size() && state == State::NeedMore; ++i) {
          state = reader.feed(std::string_view(c.answer).substr(i, 1));
        }
      } else {
        state = reader.feed(c.answer);
      }
      // finish() reports the closed connection. It completes a body that runs until the close, but
      // fails one with 5 of 9 announced bytes.
      if (state == State::NeedMore && c.closes) state = reader.finish();
      EXPECT_EQ(state, c.expected);
      // A failure keeps the status read so far: 200 with a bad chunk size, 0 when no valid status
      // line came.
      EXPECT_EQ(reader.status(), c.status);
      // The body is compared for complete answers only; the text in the failing rows is not
      // checked.
      if (c.expected == State::Complete) {
        EXPECT_EQ(reader.body(), c.body);
      }
    }
  }
}

TEST(HttpUrl, OnlyPlainHttpAddressesAreFetched) {
  struct Case {
    const char* url;
    std::optional<std::string> expected;  ///< host|port|authority|path
  };
  // Port 80 and path "/" are filled in when absent. IPv6 brackets are kept in the authority but
  // not in the host to connect to, and "#z" is dropped while the query stays. Other schemes, user
  // names, spaces and an empty host give no result.
  const Case cases[] = {
      {"http://203.0.113.1/a/b.shtml", "203.0.113.1|80|203.0.113.1|/a/b.shtml"},
      {"HTTP://Host.Example:8080", "Host.Example|8080|Host.Example:8080|/"},
      {"http://[2001:db8::1]:81/x?y#z", "2001:db8::1|81|[2001:db8::1]:81|/x?y"},
      {"https://host/", std::nullopt},
      {"http://user@host/", std::nullopt},
      {"http://host:port/", std::nullopt},
      {"http://host/a b", std::nullopt},
      {"http:///path", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<HttpUrl> url = parseHttpUrl(c.url);
    std::optional<std::string> got;
    if (url)
      got = url->endpoint.host + "|" + url->endpoint.port + "|" + url->authority + "|" + url->path;
    EXPECT_EQ(got, c.expected);
  }
}

// A refused connection must give the failure text and leave no temporary file.
TEST(PosixDownload, NothingListeningIsAFailedDownload) {
  NoProxy direct;
  TempFolder temp;
  PosixDownload download(temp.path);
  test::RefusedLoopbackPort refused;
  ASSERT_NE(refused.port(), 0);
  EXPECT_EQ(FetchWanAddress(download, refused.host()), std::string(kWanFailureText));
  EXPECT_EQ(temp.entries(), 0);
}

TEST(PosixDownload, TheCopyIsPrivateAndNew) {
  TempFolder temp;
  PosixDownload download(temp.path);
  // Called directly, without a fetch. Both files exist at the same time, so the second must get
  // another name.
  Expected<std::string> first = download.createPrivateTempFile();
  Expected<std::string> second = download.createPrivateTempFile();
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->rfind(temp.path + "/", 0), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(first->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(download.removeFile(*first).ok());
  EXPECT_TRUE(download.removeFile(*second).ok());
  // The second removal fails because the file is already gone.
  EXPECT_FALSE(download.removeFile(*second).ok());
}

// Asks the machine it runs on, so it needs a working IPv4 address there.
TEST(PosixSockets, ThisMachinesLanAddressIsIPv4) {
  PosixSockets sockets;
  std::vector<std::string> messages;
  std::string address =
      FetchLanAddress(sockets, [&](const std::string& text) { messages.push_back(text); });
  EXPECT_TRUE(messages.empty());
  in_addr parsed{};
  // inet_pton returns 1 only for a complete dotted IPv4 address; a failure text or an IPv6 address
  // gives 0.
  ASSERT_EQ(::inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
  // gethostname need not terminate a name it cuts off. The zeroed array and the size less one keep
  // the last byte as terminator.
  char hostName[256] = {};
  ::gethostname(hostName, sizeof hostName - 1);
  EXPECT_EQ(sockets.hostName(), std::string(hostName));
}

}  // namespace
}  // namespace profiler
