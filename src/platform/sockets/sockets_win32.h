/*
 * Declares the Winsock version of Sockets. A successful startup() must precede the name and
 * address lookups, except networkAddresses(), which starts and releases Winsock itself.
 */
#pragma once

#include "platform/sockets/sockets.h"

namespace profiler {

/// Windows Sockets 1.1 (wsock32).
class Win32Sockets final : public Sockets {
 public:
  Expected<SocketsGrant> startup(std::uint16_t requestedVersion) override;
  std::optional<std::string> hostName() override;
  int lastError() override;
  std::optional<std::vector<std::uint8_t>> firstAddress(const std::string& hostName) override;
  std::vector<std::string> networkAddresses() override;
  bool cleanup() override;
};

}  // namespace profiler
