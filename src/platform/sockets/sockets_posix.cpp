/*
 * Answers the socket questions from the system's resolver and its list of network interfaces.
 * Since start-up and release do nothing, the other calls work in any order. firstAddress() asks
 * the resolver first and turns to the interfaces when the answer is a loopback address, or when
 * the computer's own name does not resolve. hostName() and firstAddress() record their failures in
 * lastError_, which a later success does not reset.
 */
#include "platform/sockets/sockets_posix.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/interface_addresses.h"

namespace profiler {
namespace {

std::vector<std::uint8_t> bytesOf(const in_addr& address) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address.s_addr);
  return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

bool isLoopback(const in_addr& address) { return (ntohl(address.s_addr) >> 24) == 127; }

std::optional<in_addr> firstUpInterfaceAddress() {
  for (const InterfaceAddress& entry : interfaceAddresses()) {
    // The family test must come before the cast to sockaddr_in.
    if (entry.address.ss_family != AF_INET || !entry.up || entry.loopback) continue;
    in_addr address = reinterpret_cast<const sockaddr_in*>(&entry.address)->sin_addr;
    if (!isLoopback(address)) return address;
  }
  return std::nullopt;
}

bool isThisComputersName(const std::string& name) {
  char buffer[256] = {};
  // One byte is held back and stays zero, because a truncated name need not be NUL-terminated.
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return false;
  return name == std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

}  // namespace

Expected<SocketsGrant> PosixSockets::startup(std::uint16_t requestedVersion) {
  // Nothing to start: grant what was asked for.
  SocketsGrant grant;
  // The major version is the low byte: 0x0201 gives major 1, minor 2.
  grant.majorVersion = static_cast<std::uint8_t>(requestedVersion & 0xff);
  grant.minorVersion = static_cast<std::uint8_t>(requestedVersion >> 8);
  grant.maxSockets = 32767;
  return grant;
}

std::optional<std::string> PosixSockets::hostName() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) {
    lastError_ = errno;
    return std::nullopt;
  }
  return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

std::optional<std::vector<std::uint8_t>> PosixSockets::firstAddress(const std::string& hostName) {
  addrinfo hints{};
  // Asking for IPv4 only is what makes the sockaddr_in cast below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  int status = ::getaddrinfo(hostName.c_str(), nullptr, &hints, &results);
  if (status != 0 || results == nullptr) {
    // getaddrinfo returns its own EAI_ codes, so lastError() gives one of those here but an errno
    // value after hostName().
    lastError_ = status;
    // Windows answers its own name from its interfaces even when no hosts entry or name server
    // knows it; so does this.
    if (isThisComputersName(hostName)) {
      if (std::optional<in_addr> network = firstUpInterfaceAddress()) return bytesOf(*network);
    }
    return std::nullopt;
  }
  in_addr first = reinterpret_cast<const sockaddr_in*>(results->ai_addr)->sin_addr;
  ::freeaddrinfo(results);
  if (isLoopback(first)) {
    // With no suitable interface the loopback address itself is returned.
    if (std::optional<in_addr> network = firstUpInterfaceAddress()) return bytesOf(*network);
  }
  return bytesOf(first);
}

std::vector<std::string> PosixSockets::networkAddresses() {
  std::vector<std::string> addresses;
  for (const InterfaceAddress& entry : interfaceAddresses()) {
    if (entry.loopback) continue;
    const int family = entry.address.ss_family;
    const void* raw = family == AF_INET
                          ? static_cast<const void*>(
                                &reinterpret_cast<const sockaddr_in*>(&entry.address)->sin_addr)
                          : static_cast<const void*>(
                                &reinterpret_cast<const sockaddr_in6*>(&entry.address)->sin6_addr);
    char text[INET6_ADDRSTRLEN] = {};
    if (inet_ntop(family, raw, text, sizeof text) != nullptr) addresses.emplace_back(text);
  }
  return addresses;
}

}  // namespace profiler
