#pragma once

#include "platform/sockets/sockets.h"

namespace profiler {

/// Linux needs no start-up or release; the host name's first IPv4 address, where /etc/hosts
/// gives a loopback one (Debian's 127.0.1.1), is replaced by the first IPv4 address of an
/// interface that is up and not a loopback. The computer's own name answers with that address too
/// when nothing resolves it.
class PosixSockets final : public Sockets {
 public:
  Expected<SocketsGrant> startup(std::uint16_t requestedVersion) override;
  std::optional<std::string> hostName() override;
  int lastError() override { return lastError_; }
  std::optional<std::vector<std::uint8_t>> firstAddress(const std::string& hostName) override;
  std::vector<std::string> networkAddresses() override;
  bool cleanup() override { return true; }

 private:
  int lastError_ = 0;
};

}  // namespace profiler
