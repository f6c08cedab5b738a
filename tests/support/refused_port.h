// A loopback TCP port where nothing listens, held for the test's lifetime.
#pragma once

#include <string>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace profiler::test {

/// A socket bound to 127.0.0.1 on a port the system picks and never put to listen: a connection
/// there is refused at once, and no other program can take the port while this object lives. For
/// a public-IP host that must fail without a name lookup or a wait.
class RefusedLoopbackPort {
 public:
  RefusedLoopbackPort() {
#ifdef _WIN32
    WSADATA data{};
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
#endif
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
#ifdef _WIN32
      int length = sizeof address;
#else
      socklen_t length = sizeof address;
#endif
      if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
      }
    }
  }
  ~RefusedLoopbackPort() {
#ifdef _WIN32
    closesocket(socket_);
    if (started_) WSACleanup();
#else
    ::close(socket_);
#endif
  }
  RefusedLoopbackPort(const RefusedLoopbackPort&) = delete;
  RefusedLoopbackPort& operator=(const RefusedLoopbackPort&) = delete;

  /// 0 when no port could be had.
  int port() const { return port_; }
  /// "127.0.0.1:<port>", the host[:port] form the public-IP setting takes.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
#ifdef _WIN32
  SOCKET socket_ = INVALID_SOCKET;
  bool started_ = false;
#else
  int socket_ = -1;
#endif
  int port_ = 0;
};

}  // namespace profiler::test
