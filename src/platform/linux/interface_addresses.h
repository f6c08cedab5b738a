#pragma once
// The addresses of the machine's network interfaces, as getifaddrs lists them.

#include <sys/socket.h>

#include <vector>

namespace profiler {

struct InterfaceAddress {
  sockaddr_storage address{};  ///< AF_INET or AF_INET6
  bool up = false;
  bool loopback = false;
};

/// The IPv4 and IPv6 addresses of every interface, in the order the system lists them; empty
/// when they cannot be listed.
std::vector<InterfaceAddress> interfaceAddresses();

}  // namespace profiler
