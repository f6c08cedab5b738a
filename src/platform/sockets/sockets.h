#pragma once
// Windows Sockets 1.1 as the LAN address needs it: start-up, the host name, its first address,
// release; and the addresses of the machine's own interfaces.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/expected.h"

namespace profiler {

/// What the start-up grants (WSADATA's wVersion and iMaxSockets).
struct SocketsGrant {
  std::uint8_t majorVersion = 0;  ///< low byte of wVersion
  std::uint8_t minorVersion = 0;  ///< high byte of wVersion
  std::uint16_t maxSockets = 0;
};

class Sockets {
 public:
  virtual ~Sockets() = default;
  /// Starts Windows Sockets asking for `requestedVersion` (major in the low byte); fails when
  /// the start-up returns anything but 0.
  virtual Expected<SocketsGrant> startup(std::uint16_t requestedVersion) = 0;
  /// The computer's host name; nothing when the call fails (then lastError() tells why).
  virtual std::optional<std::string> hostName() = 0;
  /// The error number of the last failed call (WSAGetLastError).
  virtual int lastError() = 0;
  /// The bytes of the first address the host name resolves to; nothing when it does not resolve.
  virtual std::optional<std::vector<std::uint8_t>> firstAddress(const std::string& hostName) = 0;
  /// The numeric addresses (IPv4 dotted, IPv6 as the system writes it) of the machine's network
  /// interfaces, loopback ones left out; empty when there are none or they cannot be listed.
  virtual std::vector<std::string> networkAddresses() = 0;
  /// Releases Windows Sockets; false when the release fails.
  virtual bool cleanup() = 0;
};

}  // namespace profiler
