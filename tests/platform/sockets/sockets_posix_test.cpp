// This machine's LAN address.

#include "platform/sockets/sockets_posix.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sysinfo/network_addresses.h"

namespace profiler {
namespace {

TEST(PosixSockets, ThisMachinesLanAddressIsIPv4) {
  PosixSockets sockets;
  std::vector<std::string> messages;
  std::string address =
      FetchLanAddress(sockets, [&](const std::string& text) { messages.push_back(text); });
  EXPECT_TRUE(messages.empty());
  in_addr parsed{};
  ASSERT_EQ(::inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
  char hostName[256] = {};
  ::gethostname(hostName, sizeof hostName - 1);
  EXPECT_EQ(sockets.hostName(), std::string(hostName));
}

}  // namespace
}  // namespace profiler
