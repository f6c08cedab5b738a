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
#include <thread>

#include "app/number_format.h"
#include "platform/download_posix.h"
#include "platform/sockets_posix.h"
#include "sysinfo/network_addresses.h"

namespace profiler {
namespace {

// Selects what PageServer does once it has read a request. Page and NotFound both send the body
// and differ in the status line alone; Silent sends nothing and holds the connection open until
// the server is destroyed.
enum class Answer { Page, NotFound, Silent };

/// Answers every request with one fixed response, or never answers at all.
class PageServer {
 public:
  // The port is left at 0, so the kernel picks a free one and getsockname tells which. The socket
  // is already listening when the thread starts, so a client that connects right after
  // construction is queued, not refused.
  PageServer(Answer answer, std::string body) : answer_(answer), body_(std::move(body)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The thread has to end before the listener is closed, since it polls that descriptor. It
  // notices stop_ within one 50 ms poll or 20 ms sleep.
  ~PageServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  std::string host() const { return "127.0.0.1:" + decimal(port_); }
  // The server thread writes this text without a lock before it answers, so it is meant to be read
  // after the client has received its response.
  const std::string& request() const { return request_; }

 private:
  // Waits in slices of 50 ms so that a stop is noticed even if nothing arrives. False means the
  // server is stopping, not that a time limit has passed.
  bool waitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }
  void serve() {
    while (waitReadable(listener_)) {
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string received;
      char buffer[4096];
      // A request may arrive in pieces, so the search for the blank line that ends the headers
      // runs over everything received so far. A GET has no body to wait for.
      while (received.find("\r\n\r\n") == std::string::npos && waitReadable(client)) {
        ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
      }
      request_ = received;
      if (answer_ == Answer::Silent) {
        while (!stop_) ::usleep(20000);
      } else {
        std::string status = answer_ == Answer::Page ? "200 OK" : "404 Not Found";
        std::string response =
            "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\n" +
            "Content-Length: " + decimal(static_cast<std::uint64_t>(body_.size())) +
            "\r\nConnection: close\r\n\r\n" + body_;
        // One send may take only part of a large body, so the loop goes on from the count already
        // sent. MSG_NOSIGNAL turns a client that hangs up early into an error return, where
        // SIGPIPE would end the whole test program.
        size_t sent = 0;
        while (sent < response.size() && !stop_) {
          ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<size_t>(n);
        }
      }
      ::close(client);
    }
  }

  Answer answer_;
  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  // Set by the destructor's thread and polled by the server's, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string request_;
};

// The destructor's rmdir removes only an empty folder, so tests have to delete what they create in
// it.
struct TempFolder {
  TempFolder() {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/profiler-test-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~TempFolder() { ::rmdir(path.c_str()); }
  int entries() const {
    int count = 0;
    DIR* dir = ::opendir(path.c_str());
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      count += (name != "." && name != "..") ? 1 : 0;
    }
    ::closedir(dir);
    return count;
  }
  std::string path;
};

// Setting no_proxy keeps a proxy configured in the environment from being asked for the loopback
// address.
TEST(PosixDownload, FetchesThePublicIpPageFromAServerOnLoopback) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  const std::string failed(kWanFailureText);
  struct Case {
    const char* name;
    Answer answer;
    std::string body;
    std::string expected;
  };
  // Two failing pages carry a valid marker on purpose. The 404 page shows that the status counts,
  // and the 5 MB page, whose marker stands right at its start before 5,242,880 more bytes, shows
  // that the size does.
  const Case cases[] = {
      {"page with marker", Answer::Page, "<script>var ip = '198.51.100.23';</script>",
       "198.51.100.23"},
      {"page without marker", Answer::Page, "<html>hello</html>", failed},
      {"not found", Answer::NotFound, "<html>var ip = '10.9.9.9';</html>", failed},
      {"server never answers", Answer::Silent, "", failed},
      {"a 5 MB page", Answer::Page, "var ip = '1.2.3.4';" + std::string(5u << 20, 'x'), failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared first and so destroyed last, after the download and the server.
    TempFolder temp;
    PageServer server(c.answer, c.body);
    DownloadLimits limits;
    limits.transferTimeout = std::chrono::milliseconds(1500);  // the silent server's wait
    PosixDownload download(temp.path, limits);
    EXPECT_EQ(FetchWanAddress(download, server.host()), c.expected);
    EXPECT_EQ(temp.entries(), 0) << "the temporary copy was left behind";
    // With the silent server no response ever tells that the request text is complete, so it is
    // looked at only in the other cases.
    if (c.answer != Answer::Silent) {
      // Searching backwards from position 0 can match only at the start, so this is a test for the
      // prefix.
      EXPECT_EQ(server.request().rfind("GET /resources/tools/getpublicip.shtml HTTP/1.1\r\n", 0),
                0u);
      EXPECT_NE(server.request().find("Cache-Control: no-cache\r\n"), std::string::npos);
    }
  }
}

TEST(PosixDownload, NothingListeningIsAFailedDownload) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  TempFolder temp;
  PosixDownload download(temp.path);
  // Port 1 on loopback refuses at once.
  EXPECT_EQ(FetchWanAddress(download, "127.0.0.1:1"), std::string(kWanFailureText));
  EXPECT_EQ(temp.entries(), 0);
}

// Two files made in a row must have different names, lie in the given folder and be open to their
// owner alone.
TEST(PosixDownload, TheCopyIsPrivateAndNew) {
  TempFolder temp;
  PosixDownload download(temp.path);
  Expected<std::string> first = download.createPrivateTempFile();
  Expected<std::string> second = download.createPrivateTempFile();
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->rfind(temp.path + "/", 0), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(first->c_str(), &info), 0);
  // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(download.removeFile(*first).ok());
  EXPECT_TRUE(download.removeFile(*second).ok());
  // Removing the same file again has to report a failure, since it is gone.
  EXPECT_FALSE(download.removeFile(*second).ok());
}

TEST(PosixSockets, ThisMachinesLanAddressIsIPv4) {
  PosixSockets sockets;
  std::vector<std::string> messages;
  std::string address =
      FetchLanAddress(sockets, [&](const std::string& text) { messages.push_back(text); });
  // The callback collects the messages, and a successful lookup must not send one.
  EXPECT_TRUE(messages.empty());
  in_addr parsed{};
  // inet_pton returns 1 only for a well-formed dotted IPv4 address, so an empty text or a host
  // name fails here.
  ASSERT_EQ(::inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
  // Zero-filled and passed one byte short, so the name stays terminated even if it is cut.
  char hostName[256] = {};
  ::gethostname(hostName, sizeof hostName - 1);
  EXPECT_EQ(sockets.hostName(), std::string(hostName));
}

}  // namespace
}  // namespace profiler
