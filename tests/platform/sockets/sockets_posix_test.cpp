// This machine's LAN address.

#include "platform/sockets/sockets_posix.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "sysinfo/network_addresses.h"

namespace profiler {
namespace {

TEST(PosixSockets, ThisMachinesLanAddressIsIPv4) {
  // The address comes from the machine's own network; lan_address_program checks the same path
  // in a network namespace of its own on any machine.
  if (test::commandLines("ip -4 -o addr show up scope global 2>/dev/null").empty()) {
    GTEST_SKIP() << "this machine has no IPv4 network";
  }
  PosixSockets sockets;
  std::vector<std::string> messages;
  std::string address =
      FetchLanAddress(sockets, [&](const std::string& text) { messages.push_back(text); });
  EXPECT_TRUE(messages.empty());
  in_addr parsed{};
  ASSERT_EQ(::inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
  std::vector<std::string> hostName = test::commandLines("hostname 2>/dev/null");
  ASSERT_EQ(hostName.size(), 1u);
  EXPECT_EQ(sockets.hostName(), hostName.front());
}

TEST(PosixSockets, InterfaceAddressesAreWhatTheSystemsToolsSay) {
  PosixSockets sockets;

  std::vector<std::string> addresses = sockets.networkAddresses();
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    unsigned char bytes[16];
    const int family = address.find(':') == std::string::npos ? AF_INET : AF_INET6;
    EXPECT_EQ(inet_pton(family, address.c_str(), bytes), 1);
    EXPECT_NE(address.rfind("127.", 0), 0u);
    EXPECT_NE(address, "::1");
  }
  // `ip -o addr`: "2: eth0    inet 192.0.2.2/24 ..."; loopback interfaces left out.
  for (const std::string& line :
       test::commandLines("ip -o addr show 2>/dev/null | awk '$2 != \"lo\" {print $4}'")) {
    const std::string address = line.substr(0, line.find('/'));
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), address), addresses.end()) << address;
  }
}

}  // namespace
}  // namespace profiler
