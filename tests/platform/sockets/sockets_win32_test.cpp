/*
 * Checks that each address the Windows implementation lists has three dots and does not start with
 * "127."; a machine that lists none passes.
 */
#include "platform/sockets/sockets_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace profiler {
namespace {

TEST(Win32Sockets, InterfaceAddressesAreDottedIPv4WithoutLoopback) {
  Win32Sockets sockets;
  for (const std::string& address : sockets.networkAddresses()) {
    EXPECT_NE(address.rfind("127.", 0), 0u) << address;
    EXPECT_EQ(std::count(address.begin(), address.end(), '.'), 3) << address;
  }
}

}  // namespace
}  // namespace profiler
