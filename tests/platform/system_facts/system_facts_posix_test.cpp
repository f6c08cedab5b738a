/*
 * Compares what the POSIX implementation says about the machine with independent sources: the
 * tools hostname, id and ip, the /proc/uptime file, and the C library's file on disk. The expected
 * values are therefore read at run time and differ between machines, except for the cutting of
 * host names and the making of folders. One test holds the dynamic loader busy from another thread
 * to show that finding the system folder does not depend on it.
 */
#include "platform/system_facts/system_facts_posix.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "support/slow_library_load.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

using test::commandLines;

TEST(ShortHostName, CutsAtTheFirstDotAndKeepsLongNamesWhole) {
  struct Case {
    const char* name;
    const char* host;
    const char* expected;
  };
  // The 32 characters of the long name come back uncut, and an empty name stays empty.
  const Case cases[] = {
      {"plain", "vm", "vm"},
      {"fully qualified", "build.example.org", "build"},
      {"longer than Windows allows", "continuous-integration-runner-07",
       "continuous-integration-runner-07"},
      {"case kept", "MyLaptop.local", "MyLaptop"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shortHostName(c.host), c.expected);
  }
}

TEST(PosixSystemFacts, SystemDirectoryIsTheCLibrarysFolder) {
  PosixSystemFacts facts;
  auto folder = facts.systemDirectory();
  ASSERT_TRUE(folder.ok()) << folder.error().message;
  // There are two layers to check: the outer one tells whether asking worked, the inner one
  // whether there is such a folder. The double dereference below needs both.
  ASSERT_TRUE(folder->has_value());
  const std::string& path = **folder;
  EXPECT_EQ(path.front(), '/');
  // Callers join names to the folder with a slash, as the check for libc.so.6 does.
  EXPECT_NE(path.back(), '/');
  // Strictly less, so that a terminating null fits in the buffer too.
  EXPECT_LT(path.size(), kSystemDirectoryBuffer);
  EXPECT_TRUE(std::filesystem::exists(path + "/libc.so.6")) << path;
}

// libcurl loads on a thread of its own for a while at the start of a run; the Computer Profile's
// system folder must not wait for it.
TEST(PosixSystemFacts, SystemDirectoryDoesNotWaitForALibraryAnotherThreadIsLoading) {
  test::SlowLibraryLoad slow(PROFILER_SLOW_LIBRARY);
  ASSERT_TRUE(slow.started()) << "the slow library never started loading";

  // The library's constructor now holds the loader until released (at most 10 s).
  auto asked = std::async(std::launch::async, [] { return PosixSystemFacts().systemDirectory(); });
  // Five seconds is well below the ten for which the library can hold the loader. A call that
  // waits for the loader is thus still waiting when this gives up, and cannot pass by finishing
  // late.
  const bool answered = asked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  // Release comes before the assertion: a failed ASSERT leaves the test, and the destructor of a
  // future from std::async waits for its thread, which may itself be waiting for the loader.
  slow.release();
  ASSERT_TRUE(answered) << "systemDirectory waited for the library being loaded";
  auto directory = asked.get();
  ASSERT_TRUE(directory.ok()) << directory.error().message;
  ASSERT_TRUE(directory->has_value());
  EXPECT_TRUE(std::filesystem::exists(**directory + "/libc.so.6")) << **directory;
}

TEST(PosixSystemFacts, ComputerNameIsTheHostNameUpToItsFirstDot) {
  PosixSystemFacts facts;
  auto name = facts.computerName();
  ASSERT_TRUE(name.ok()) << name.error().message;
  // hostname(1) -s: the name up to its first dot, as the system's own tool cuts it.
  std::vector<std::string> shortName = commandLines("hostname -s 2>/dev/null");
  // If the tool is missing or prints nothing, the test stops here instead of taking the first
  // element of an empty list.
  ASSERT_EQ(shortName.size(), 1u);
  EXPECT_EQ(*name, shortName.front());
  EXPECT_FALSE(name->empty());
  EXPECT_EQ(name->find('.'), std::string::npos);
}

TEST(PosixSystemFacts, AccountAndAddressesAreWhatTheSystemsToolsSay) {
  PosixSystemFacts facts;
  std::vector<std::string> account = commandLines("id -un 2>/dev/null");
  ASSERT_EQ(account.size(), 1u);
  EXPECT_EQ(facts.accountName(), account.front());

  std::vector<std::string> addresses = facts.networkAddresses();
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    // Room for either family: inet_pton writes 4 bytes for IPv4 and 16 for IPv6.
    unsigned char bytes[16];
    const int family = address.find(':') == std::string::npos ? AF_INET : AF_INET6;
    EXPECT_EQ(inet_pton(family, address.c_str(), bytes), 1);
    // Searching backwards from position 0 can match only at the start, so this rejects the prefix
    // "127." and not the same digits further on.
    EXPECT_NE(address.rfind("127.", 0), 0u);
    EXPECT_NE(address, "::1");
  }
  // `ip -o addr`: "2: eth0    inet 192.0.2.2/24 ..."; loopback interfaces left out.
  for (const std::string& line :
       commandLines("ip -o addr show 2>/dev/null | awk '$2 != \"lo\" {print $4}'")) {
    const std::string address = line.substr(0, line.find('/'));
    // The comparison goes one way: each address the tool prints must be in the answer, while a
    // further one in the answer does not fail.
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), address), addresses.end()) << address;
  }
}

TEST(PosixSystemFacts, MillisecondsSinceBootAgreeWithProcUptime) {
  std::ifstream uptime("/proc/uptime");
  double seconds = 0;
  ASSERT_TRUE(uptime >> seconds);
  PosixSystemFacts facts;
  auto milliseconds = facts.millisecondsSinceBoot();
  ASSERT_TRUE(milliseconds.ok());
  // /proc/uptime counts in hundredths and was read first.
  EXPECT_GE(*milliseconds + 10, static_cast<std::uint64_t>(seconds * 1000));
  // The minute leaves room for a slow machine between the two readings. With an uptime of 12.5 s
  // the answer must be at least 12490 and below 72500, so a result in seconds or microseconds
  // would not fit.
  EXPECT_LT(*milliseconds, static_cast<std::uint64_t>(seconds * 1000) + 60000);
}

TEST(PosixSystemFacts, CreateDirectoryMakesOneLevel) {
  test::TempFolder folder("system-facts-mkdir");
  const std::filesystem::path base = folder.path() / "made";
  PosixSystemFacts facts;
  EXPECT_TRUE(facts.createDirectory(base.string()).ok());
  EXPECT_TRUE(std::filesystem::is_directory(base));
  // A folder that is already there counts as a failure, not as done.
  Status again = facts.createDirectory(base.string());
  EXPECT_FALSE(again.ok());
  // The folder "made" exists but "missing" does not. It is not created along the way, so the call
  // fails for want of a parent.
  Status nested = facts.createDirectory((base / "missing" / "child").string());
  ASSERT_FALSE(nested.ok());
  EXPECT_EQ(nested.error().kind, ErrorKind::NotFound);
}

}  // namespace
}  // namespace profiler
