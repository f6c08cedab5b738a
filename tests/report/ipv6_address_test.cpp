/*
 * Checks parseIpv6() against a table of spellings, where well-formed ones give the 16 bytes in
 * network order and anything else gives nullopt.
 */
#include "report/ipv6_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace profiler {
namespace {

TEST(Ipv6Address, ReadsEveryWellFormedSpellingAndNothingElse) {
  const Ipv6Value beef = {0x20, 0x01, 0x0d, 0xb8, 0x47, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0xbe, 0xef};
  const Ipv6Value loopback = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const Ipv6Value mapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 0, 2, 5};
  struct Case {
    const char* text;
    std::optional<Ipv6Value> expected;
  };
  // Spellings of one address share one expected value. "1:2:3:4::5:6:7:8" fails because eight
  // groups leave "::" nothing to stand for, and "1:2:3:4:5:6:7" because seven groups need one. A
  // dotted part must come last, have four numbers up to 255 and no leading zero. A zone such as
  // %eth0 is not part of the address, so a caller has to cut it off first.
  const Case cases[] = {
      {"2001:db8:4711::beef", beef},
      {"2001:0DB8:4711:0000:0000:0000:0000:BEEF", beef},
      {"2001:db8:4711::0.0.190.239", beef},
      {"::1", loopback},
      {"0:0:0:0:0:0:0:1", loopback},
      {"::ffff:192.0.2.5", mapped},
      {"::", Ipv6Value{}},
      {"", std::nullopt},
      {":", std::nullopt},
      {":::", std::nullopt},
      {"1::2::3", std::nullopt},
      {"1:2:3:4:5:6:7", std::nullopt},
      {"1:2:3:4:5:6:7:8:9", std::nullopt},
      {"1:2:3:4::5:6:7:8", std::nullopt},
      {"12345::1", std::nullopt},
      {"2001:db8:4711::beeg", std::nullopt},
      {":1:2:3:4:5:6:7", std::nullopt},
      {"1:2:3:4:5:6:7:", std::nullopt},
      {"::1.2.3", std::nullopt},
      {"::1.2.3.256", std::nullopt},
      {"::01.2.3.4", std::nullopt},
      {"1.2.3.4::", std::nullopt},
      {"fe80::1%eth0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseIpv6(c.text), c.expected);
  }
}

}  // namespace
}  // namespace profiler
