/*
 * Copies the IPv4 and IPv6 entries of the getifaddrs list into values of their own, which stay
 * valid after the list is freed.
 */
#include "platform/linux/interface_addresses.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace profiler {

std::vector<InterfaceAddress> interfaceAddresses() {
  std::vector<InterfaceAddress> addresses;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface can be listed without an address.
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    // The size to copy depends on the family; zero marks the others, such as link-layer entries,
    // for skipping.
    size_t size = family == AF_INET    ? sizeof(sockaddr_in)
                  : family == AF_INET6 ? sizeof(sockaddr_in6)
                                       : 0;
    if (size == 0) continue;
    InterfaceAddress address;
    std::memcpy(&address.address, entry->ifa_addr, size);
    address.up = (entry->ifa_flags & IFF_UP) != 0;
    address.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    addresses.push_back(address);
  }
  ::freeifaddrs(list);
  return addresses;
}

}  // namespace profiler
