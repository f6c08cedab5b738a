// A small HTTP server on 127.0.0.1 for one test: it answers every request the way the test
// says, on a port the system picks, and stops when the object goes. For Linux and, under Wine,
// for Windows.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "common/number_format.h"

namespace profiler::test {

/// A whole answer with a Content-Length header; `headers` are extra lines, each ending in CR LF.
inline std::string httpAnswer(const std::string& statusLine, const std::string& body,
                              const std::string& headers = {}) {
  // The blank line that ends the head comes from the Connection line, so `headers` must bring its
  // own line ends and `statusLine` none. The length is in bytes: a body "hi" gives Content-Length:
  // 2.
  return statusLine + "\r\nContent-Length: " + decimal(static_cast<std::uint64_t>(body.size())) +
         "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

// One background thread accepts and serves connections one after another, so a client held by
// Silent or ContinueFlood keeps later ones waiting. The socket already listens when the
// constructor returns, so a test may connect at once. Each wait for a socket is cut into short
// polls that look at stop_, which is how the destructor gets the thread to end.
class PageServer {
 public:
  enum class Mode {
    Answer,         ///< sends what the answer function returns, then closes
    Silent,         ///< reads the request and never answers
    ContinueFlood,  ///< sends "100 Continue" answers without end
  };
  using AnswerFor = std::function<std::string(const std::string& request)>;

  explicit PageServer(AnswerFor answer) : PageServer(Mode::Answer, std::move(answer)) {}
  // Only Mode::Answer calls the function; with that mode an empty one would throw on the server
  // thread.
  explicit PageServer(Mode mode, AnswerFor answer = {}) : mode_(mode), answer_(std::move(answer)) {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
#else
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
#endif
    // Zeroed, so the port is 0 and bind() picks a free one, which getsockname() reads back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
#ifdef _WIN32
    int length = sizeof address;
#else
    socklen_t length = sizeof address;
#endif
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last: serve() uses the listener, and also mutex_ and request_, which are declared
    // after thread_ but are built before this body runs.
    thread_ = std::thread([this] { serve(); });
  }
  ~PageServer() {
    // Set before join(), or the thread would never leave its loop; the listener closes only
    // afterwards, because the thread still polls it.
    stop_ = true;
    thread_.join();
    closeSocket(listener_);
#ifdef _WIN32
    WSACleanup();
#endif
  }
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + decimal(port_); }
  /// The last request received, whole.
  std::string request() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
  }
  int requests() const { return requests_.load(); }

 private:
#ifdef _WIN32
  using Socket = SOCKET;
  static void closeSocket(Socket s) { ::closesocket(s); }
  static int pollOnce(pollfd* p) { return ::WSAPoll(p, 1, 20); }
  static Socket acceptOne(Socket listener) { return ::accept(listener, nullptr, nullptr); }
  static bool valid(Socket s) { return s != INVALID_SOCKET; }
  static constexpr int kSendFlags = 0;
#else
  using Socket = int;
  static void closeSocket(Socket s) { ::close(s); }
  static int pollOnce(pollfd* p) { return ::poll(p, 1, 20); }
  static Socket acceptOne(Socket listener) {
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  }
  static bool valid(Socket s) { return s >= 0; }
  static constexpr int kSendFlags = MSG_NOSIGNAL;  // a client gone raises no SIGPIPE
#endif
  static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

  bool waitReadable(Socket fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      // A timeout or a failed poll just tries again. A hang-up also counts as readable, and recv()
      // then returns 0.
      if (pollOnce(&p) > 0) return true;
    }
    return false;
  }
  bool sendAll(Socket client, const std::string& bytes) {
    size_t sent = 0;
    // send() may take only part of the bytes, so the rest goes out in further rounds.
    while (sent < bytes.size() && !stop_) {
      const int n = static_cast<int>(
          ::send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), kSendFlags));
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return sent == bytes.size();
  }
  void serve() {
    while (waitReadable(listener_)) {
      Socket client = acceptOne(listener_);
      if (!valid(client)) continue;
      std::string received;
      char buffer[4096];
      // Searching all that has arrived finds the blank line even when two reads split it.
      while (received.find("\r\n\r\n") == std::string::npos && waitReadable(client)) {
        const int n = static_cast<int>(::recv(client, buffer, sizeof buffer, 0));
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
      }
      {
        // Stored before the count rises, so a test that sees requests() grow finds this request,
        // or a later one, in request().
        std::lock_guard<std::mutex> lock(mutex_);
        request_ = received;
      }
      ++requests_;
      switch (mode_) {
        case Mode::Answer:
          // Runs on the server thread with mutex_ released, so the function may itself call
          // request().
          sendAll(client, answer_(received));
          break;
        case Mode::Silent:
          while (!stop_) pause();
          break;
        case Mode::ContinueFlood:
          while (!stop_ && sendAll(client, "HTTP/1.1 100 Continue\r\n\r\n")) pause();
          break;
      }
      closeSocket(client);
    }
  }

  Mode mode_;
  AnswerFor answer_;
  Socket listener_{};
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string request_;  ///< guarded by mutex_
};

}  // namespace profiler::test
