// The public-IP page on 127.0.0.1, on a port the system picks, answering each request after a
// delay the test sets: for Linux and, under Wine, for Windows. Stops when the object goes, also in
// the middle of a delay.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace profiler::test {

class LoopbackPage {
 public:
  LoopbackPage(const std::string& address, std::chrono::milliseconds delay) : delay_(delay) {
#ifdef _WIN32
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
#endif
    const std::string body = "<html><script>var ip = '" + address + "';</script></html>";
    answer_ = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in place = loopback(0);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&place), sizeof place);
    ::listen(listener_, 8);
#ifdef _WIN32
    int length = sizeof place;
#else
    socklen_t length = sizeof place;
#endif
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&place), &length);
    port_ = ntohs(place.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackPage() {
    stop_ = true;
    // A connection of our own ends the wait in accept().
    auto wake = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in place = loopback(port_);
    ::connect(wake, reinterpret_cast<sockaddr*>(&place), sizeof place);
    thread_.join();
    closeSocket(wake);
    closeSocket(listener_);
#ifdef _WIN32
    WSACleanup();
#endif
  }
  LoopbackPage(const LoopbackPage&) = delete;
  LoopbackPage& operator=(const LoopbackPage&) = delete;

  /// "127.0.0.1:<port>", the host[:port] form the public-IP setting takes.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  int requests() const { return requests_.load(); }

 private:
#ifdef _WIN32
  using Socket = SOCKET;
  static void closeSocket(Socket s) { ::closesocket(s); }
  static constexpr int kSendFlags = 0;
#else
  using Socket = int;
  static void closeSocket(Socket s) { ::close(s); }
  static constexpr int kSendFlags = MSG_NOSIGNAL;  // a client gone raises no SIGPIPE
#endif
  static sockaddr_in loopback(int port) {
    sockaddr_in place{};
    place.sin_family = AF_INET;
    place.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    place.sin_port = htons(static_cast<unsigned short>(port));
    return place;
  }
  void serve() {
    while (true) {
      Socket client = ::accept(listener_, nullptr, nullptr);
      if (stop_) {
        closeSocket(client);
        return;
      }
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = static_cast<int>(::recv(client, buffer, sizeof buffer, 0));
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      ++requests_;
      // Short sleeps rather than a timed wait on a condition: MinGW's timed waits have been seen
      // to return at once under Wine.
      const auto due = std::chrono::steady_clock::now() + delay_;
      while (std::chrono::steady_clock::now() < due && !stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (stop_) {
        closeSocket(client);
        return;
      }
      size_t sent = 0;
      while (sent < answer_.size()) {
        const int n = static_cast<int>(::send(client, answer_.data() + sent,
                                              static_cast<int>(answer_.size() - sent), kSendFlags));
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      closeSocket(client);
    }
  }

  std::chrono::milliseconds delay_;
  std::string answer_;
  Socket listener_;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace profiler::test
