/*
 * Tests how the WAN address is cut out of a downloaded page and how the LAN address is obtained
 * through sockets. WanAddressFromPage works on text alone; FetchWanAddress adds the download, a
 * temporary copy and a log. FetchLanAddress goes through start, version check, host name,
 * resolution and cleanup, and hands each failure to a callback as a message. The fakes record the
 * calls, so the tests can also check that what was opened or created is released again.
 */
#include "sysinfo/network_addresses.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace profiler {
namespace {

TEST(WanAddressFromPage, CutsTheTextBetweenTheApostrophesAfterTheMarker) {
  const std::string failed(kWanFailureText);
  struct Case {
    const char* name;
    std::string page;
    std::string expected;
  };
  // The value starts behind the first apostrophe after the marker, and the search for its end
  // starts one character further on. In "var ip = ''; var other = 'x';" the value starts at index
  // 10, the search at 11, and the next apostrophe is at 25, which gives 15 characters. Without an
  // apostrophe after the marker the value starts at 0 and the search at 1, so "a'b'c var ip =
  // none" gives "a". The marker is matched with its exact case and blanks.
  const Case cases[] = {
      {"address", "<script>var ip = '203.0.113.7';</script>", "203.0.113.7"},
      {"whatever the characters are", "var ip = ' x y ';", " x y "},
      {"first marker wins", "var ip = '1.1.1.1'; var ip = '2.2.2.2';", "1.1.1.1"},
      {"apostrophe before the marker is ignored", "it's var ip = '5.6.7.8'", "5.6.7.8"},
      // The closing search starts past the second apostrophe.
      {"two adjacent apostrophes", "var ip = ''; var other = 'x';", "'; var other = "},
      {"two adjacent apostrophes and no third", "var ip = '';", failed},
      // No apostrophe after the marker: the value starts at the page's first character.
      {"no apostrophe after the marker", "a'b'c var ip = none", "a"},
      {"no apostrophe after the marker, one before", "'ab var ip = none", failed},
      {"no closing apostrophe", "var ip = '203.0.113.7", failed},
      {"no marker", "<html>404 Not Found</html>", failed},
      {"empty page", "", failed},
      {"other case", "VAR IP = '1.2.3.4'", failed},
      {"no blank before the equals sign", "var ip= '1.2.3.4'", failed},
      {"marker at the very end", "var ip =", failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WanAddressFromPage(c.page), c.expected);
  }
}

// The address FetchWanAddress has to build from the bare host "ip.test:8080" passed below; the
// scheme and path are its own.
constexpr const char* kPage = "http://ip.test:8080/resources/tools/getpublicip.shtml";

TEST(FetchWanAddress, FetchesThePageIntoACopyThatIsRemovedOnEveryPath) {
  const std::string failed(kWanFailureText);
  struct Case {
    const char* name;
    std::optional<std::string> page;  ///< nothing: the download fails
    bool unreadable;
    bool unwritable;
    std::optional<std::string> expected;
    std::vector<std::string> expectedLog;
  };
  // Three outcomes are kept apart. A page without a usable address gives the failure text and no
  // log line, a failed fetch or copy gives the same text and one log line, and a copy that cannot
  // be read gives no value at all.
  const Case cases[] = {
      {"address", std::string("var ip = '198.51.100.1';"), false, false, "198.51.100.1", {}},
      {"no marker", std::string("nothing here"), false, false, failed, {}},
      {"no closing apostrophe", std::string("var ip = '198"), false, false, failed, {}},
      {"download fails",
       std::nullopt,
       false,
       false,
       failed,
       {"WAN address: the page was not fetched: connect: no such page"}},
      {"no copy can be made",
       std::string("var ip = '1.2.3.4'"),
       false,
       true,
       failed,
       {"WAN address: the page was not fetched: temp folder not writable"}},
      {"copy cannot be read", std::string("var ip = '1.2.3.4'"), true, false, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakeDownload download;
    // Without an entry for kPage the fake download fails, which is how an empty page optional
    // turns into the failing case.
    if (c.page) download.pages[kPage] = *c.page;
    download.unreadable = c.unreadable;
    download.tempFolderUnwritable = c.unwritable;
    std::vector<std::string> log;
    EXPECT_EQ(FetchWanAddress(download, "ip.test:8080",
                              [&](std::string_view line) { log.emplace_back(line); }),
              c.expected);
    EXPECT_EQ(log, c.expectedLog);
    // Holds for the failing cases as well: the cached page is deleted once and the page requested
    // once, even when no copy could be made.
    EXPECT_EQ(download.cacheDeleted, std::vector<std::string>{kPage});
    EXPECT_EQ(download.requested, std::vector<std::string>{kPage});
    EXPECT_TRUE(download.files.empty()) << "the temporary copy was left behind";
  }
}

// setUp is a plain function pointer, so the lambdas in the table cannot capture anything and may
// only change the sockets they are given.
struct SocketsCase {
  const char* name;
  void (*setUp)(fakes::FakeSockets&);
  std::string expectedAddress;
  std::vector<std::string> expectedMessages;
};

TEST(FetchLanAddress, FormatsTheFirstAddressAndShowsEachFailure) {
  const SocketsCase cases[] = {
      {"address",
       [](fakes::FakeSockets& s) {
         s.address = {{192, 168, 1, 20}};
       },
       "192.168.1.20",
       {}},
      {"zero bytes",
       [](fakes::FakeSockets& s) {
         s.address = {{10, 0, 0, 0}};
       },
       "10.0.0.0",
       {}},
      {"startup refused",
       [](fakes::FakeSockets& s) { s.startupFails = true; },
       "",
       {"The 32-bit Windows Socket is not responding."}},
      {"version 1.0",
       [](fakes::FakeSockets& s) {
         s.grant = {1, 0, 100};
       },
       "",
       {"Sockets version 1.0 is not supported by 32-bit Windows Sockets."}},
      {"version 0.9",
       [](fakes::FakeSockets& s) {
         s.grant = {0, 9, 100};
       },
       "",
       {"Sockets version 0.9 is not supported by 32-bit Windows Sockets."}},
      {"version 2.0",
       [](fakes::FakeSockets& s) {
         s.grant = {2, 0, 100};
       },
       "10.0.0.5",
       {}},
      {"version 2.2",
       [](fakes::FakeSockets& s) {
         s.grant = {2, 2, 100};
       },
       "10.0.0.5",
       {}},
      {"no sockets",
       [](fakes::FakeSockets& s) {
         s.grant = {1, 1, 0};
       },
       "",
       {"This application requires a minimum of 1 supported sockets."}},
      {"host name fails",
       [](fakes::FakeSockets& s) {
         s.host.reset();
         // A positive number is written with a blank in the place of its sign, so two blanks stand
         // in front of 10093 and only one in front of -1.
         s.error = 10093;
       },
       "",
       {"Windows Sockets error  10093 has occurred. Unable to successfully get Host Name."}},
      {"negative error number",
       [](fakes::FakeSockets& s) {
         s.host.reset();
         s.error = -1;
       },
       "",
       {"Windows Sockets error -1 has occurred. Unable to successfully get Host Name."}},
      {"name does not resolve",
       [](fakes::FakeSockets& s) { s.address.reset(); },
       "",
       {"Windows Sockets are not responding. Unable to successfully get Host Name."}},
      {"cleanup fails",
       [](fakes::FakeSockets& s) { s.cleanupSucceeds = false; },
       "10.0.0.5",
       {"Socket error occurred in Cleanup."}},
      {"version 1.0 and cleanup fails",
       [](fakes::FakeSockets& s) {
         s.grant = {1, 0, 100};
         s.cleanupSucceeds = false;
       },
       "",
       {"Sockets version 1.0 is not supported by 32-bit Windows Sockets.",
        "Socket error occurred in Cleanup."}},
  };
  for (const SocketsCase& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakeSockets sockets;
    c.setUp(sockets);
    std::vector<std::string> messages;
    std::string address =
        FetchLanAddress(sockets, [&](const std::string& text) { messages.push_back(text); });
    EXPECT_EQ(address, c.expectedAddress);
    EXPECT_EQ(messages, c.expectedMessages);
    // Version 1.1 is requested in each case, one byte for the major and one for the minor number,
    // whatever the fake grants afterwards.
    EXPECT_EQ(sockets.requested, 0x0101);
    // Every successful start is matched by exactly one release.
    EXPECT_EQ(sockets.cleanups, sockets.startupFails ? 0 : 1);
  }
}

TEST(FetchLanAddress, ResolvesTheHostNameWithoutItsBlanks) {
  fakes::FakeSockets sockets;
  // The blanks have to go before the lookup, because the name is passed to the resolver exactly as
  // it stands.
  sockets.host = "  desk-7 ";
  FetchLanAddress(sockets, [](const std::string&) {});
  EXPECT_EQ(sockets.resolved, std::vector<std::string>{"desk-7"});
}

}  // namespace
}  // namespace profiler
