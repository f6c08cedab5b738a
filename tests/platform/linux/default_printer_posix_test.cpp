// Whether a CUPS server could answer: asked of a fake root with local sockets and of listeners
// on loopback, never of the machine's own cupsd.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/linux/default_printer.h"
#include "support/refused_port.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

/// A Unix socket at `path`; listening or, when `listening` is false, bound and never listened
/// to (a socket file cupsd left behind).
class LocalSocket {
 public:
  // Makes the parent folders first, since bind() creates the socket file but not the folders above
  // it.
  LocalSocket(const std::string& path, bool listening) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // `address` starts zeroed and at most size - 1 bytes are copied, so the path always ends in a
    // null byte.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Without listen() the file exists but a connection to it is refused, which is what the stale
    // case needs.
    if (listening) ::listen(fd_, 4);
  }
  // Closing ends the listening but doesn't remove the socket file from the folder.
  ~LocalSocket() { ::close(fd_); }
  // The object owns its descriptor; a copy would close the same number a second time.
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;

 private:
  int fd_ = -1;
};

/// A TCP listener on 127.0.0.1 at a port the system picks.
class LoopbackListener {
 public:
  // sin_port stays 0, so the system picks a free port in bind(), and getsockname() is needed
  // afterwards to learn which. Nobody calls accept(): the kernel completes a connection from the
  // backlog by itself.
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    // The port comes back in network byte order.
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackListener() { ::close(fd_); }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

TEST(CupsServerCouldAnswer, AsksTheWayCupsClientsFindTheirServer) {
  LoopbackListener listener;
  test::RefusedLoopbackPort refused;
  ASSERT_NE(refused.port(), 0);
  enum class Setup { Nothing, RunSocket, VarRunSocket, StaleRunSocket, ClientConf, EnvSocket };
  struct Case {
    const char* name;
    Setup setup;
    std::optional<std::string> cupsServer;  ///< "@" stands for the socket the case made
    bool portListens;
    bool expected;
  };
  // A socket that answers, a listening port, a client.conf or a server named in CUPS_SERVER each
  // suffices. The last two count although nothing listens at print.example, while a socket path in
  // CUPS_SERVER has to exist, and when it doesn't, the port isn't tried instead.
  const Case cases[] = {
      {"nothing anywhere", Setup::Nothing, std::nullopt, false, false},
      {"a listener on the port", Setup::Nothing, std::nullopt, true, true},
      {"cupsd's socket under run", Setup::RunSocket, std::nullopt, false, true},
      {"cupsd's socket under var/run", Setup::VarRunSocket, std::nullopt, false, true},
      {"a socket file nobody listens on", Setup::StaleRunSocket, std::nullopt, false, false},
      {"a client.conf", Setup::ClientConf, std::nullopt, false, true},
      {"a server named in the environment", Setup::Nothing, "print.example:631", false, true},
      {"a socket named in the environment", Setup::EnvSocket, "@", false, true},
      {"a missing socket named in the environment wins over the port", Setup::Nothing,
       "/nonexistent/cups.sock", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder root;
    std::string base = root.string() + "/";
    // Declared outside the switch so the socket stays open until the check at the end of the
    // round, and after `root` so it's closed before the folder object goes.
    std::optional<LocalSocket> socket;
    std::string envSocket = base + "elsewhere/cups.sock";
    switch (c.setup) {
      case Setup::Nothing:
        break;
      case Setup::RunSocket:
        socket.emplace(base + "run/cups/cups.sock", true);
        break;
      case Setup::VarRunSocket:
        socket.emplace(base + "var/run/cups/cups.sock", true);
        break;
      case Setup::StaleRunSocket:
        socket.emplace(base + "run/cups/cups.sock", false);
        break;
      case Setup::ClientConf:
        std::filesystem::create_directories(base + "etc/cups");
        std::ofstream(base + "etc/cups/client.conf") << "ServerName print.example\n";
        break;
      case Setup::EnvSocket:
        socket.emplace(envSocket, true);
        break;
    }
    // HOME points below the fixture, at a folder no case creates, so the files of the user running
    // the test play no part.
    std::map<std::string, std::string> environment{{"HOME", base + "home"}};
    // "@" can only be replaced here, because each round gets a new folder and with it a new socket
    // path.
    if (c.cupsServer) environment["CUPS_SERVER"] = *c.cupsServer == "@" ? envSocket : *c.cupsServer;
    auto lookup = [&](const char* name) -> std::optional<std::string> {
      auto it = environment.find(name);
      if (it == environment.end()) return std::nullopt;
      return it->second;
    };
    CupsProbe probe;
    // Cases without a listener get a port that refuses connections rather than the default one,
    // where a real server might be running.
    probe.port = c.portListens ? listener.port() : static_cast<std::uint16_t>(refused.port());
    EXPECT_EQ(cupsServerCouldAnswer(lookup, FileRoot::fixture(root.string()), probe), c.expected);
  }
}

}  // namespace
}  // namespace profiler
