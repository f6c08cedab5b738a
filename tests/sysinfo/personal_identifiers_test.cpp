/*
 * Checks which personal details are gathered from the platform's services and how they are then
 * hidden in free text. Each case fills a few fields of a fake platform, collects a mask from its
 * services and compares the masked text with the expected one. Because the mask is built from the
 * fakes at that moment, a case must arrange them before collecting. Two further tests cover
 * services that know nothing and serial numbers too generic to identify a machine.
 */
#include "sysinfo/personal_identifiers.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_platform.h"

namespace profiler {
namespace {

// Builds the mask from the five services it needs, so the tests share one way of wiring them.
IdentifierMask collected(fakes::FakePlatform& fake) {
  Platform& p = fake.services();
  return collectPersonalIdentifiers(
      {p.computerAndAccount, p.sockets, p.firmware, p.environment, p.runtime});
}

// Matching ignores case and respects word ends: a host label hides its upper-case spelling, yet
// "Al" leaves "Alps" alone. A full name is hidden whole and by its words, but a word of two
// letters such as "Al" stays readable on its own.
TEST(PersonalIdentifiers, ComeFromEverySourceTheReportReads) {
  struct Case {
    const char* name;
    void (*arrange)(fakes::FakePlatform&);
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"the account's name", [](fakes::FakePlatform& f) { f.computerAndAccount.account = "jdoe"; },
       "jdoe", "(hidden)"},
      {"USER and LOGNAME, which su keeps from the first user",
       [](fakes::FakePlatform& f) {
         // The two variables get different values, so each must be collected for the text to be
         // fully hidden; equal values would let one cover for the other.
         f.environment.variables["USER"] = "zqxwuser";
         f.environment.variables["LOGNAME"] = "zqxwlog";
       },
       "zqxwuser zqxwlog", "(hidden) (hidden)"},
      {"USERNAME in its spellings",
       [](fakes::FakePlatform& f) {
         // Both spellings are set with different values, since on a case-sensitive platform they
         // are separate variables.
         f.environment.variables["USERNAME"] = "winuser";
         f.environment.variables["username"] = "lowuser";
       },
       "winuser lowuser", "(hidden) (hidden)"},
      {"the parts of a domain and a mail-like account",
       [](fakes::FakePlatform& f) {
         // The part in front of '@' is hidden on its own, yet the full account becomes one
         // "(hidden)", so the longer match has to win over its parts.
         f.computerAndAccount.account = "zqxw2@corp.example";
         // The part behind the backslash counts as a name by itself: "carol" is hidden without its
         // domain.
         f.environment.variables["USERNAME"] = "CORP\\carol";
       },
       "zqxw2 carol zqxw2@corp.example", "(hidden) (hidden) (hidden)"},
      {"the home folder and its own name",
       [](fakes::FakePlatform& f) { f.environment.variables["HOME"] = "/home/zqxw2/"; },
       "/home/zqxw2/tmp /srv/zqxw2", "(hidden)/tmp /srv/(hidden)"},
      {"a root home folder hides no separator",
       [](fakes::FakePlatform& f) { f.environment.variables["HOME"] = "/"; }, "/usr/bin",
       "/usr/bin"},
      {"a Windows profile folder",
       [](fakes::FakePlatform& f) { f.environment.variables["USERPROFILE"] = "C:\\Users\\Jürgen"; },
       "C:\\Users\\Jürgen\\Temp", "(hidden)\\Temp"},
      {"the host name and its first label",
       [](fakes::FakePlatform& f) { f.sockets.host = "zorkhost.corp.example"; },
       "zorkhost.corp.example ZORKHOST", "(hidden) (hidden)"},
      {"the account database's home, where HOME is not set",
       [](fakes::FakePlatform& f) { f.computerAndAccount.home = "/srv/people/u4711"; },
       "Projects=/srv/people/u4711/projects u4711", "Projects=(hidden)/projects (hidden)"},
      {"the real path of a home that is a link",
       [](fakes::FakePlatform& f) {
         f.environment.variables["HOME"] = "/home/zq";
         // The trailing slash is dropped before matching, so "/data/u4712/bin/x" becomes
         // "(hidden)/bin/x". The path as named, the resolved path and the resolved folder's last
         // part are all hidden.
         f.runtime.realPaths["/home/zq"] = "/data/u4712/";
       },
       "/data/u4712/bin/x /home/zq u4712", "(hidden)/bin/x (hidden) (hidden)"},
      {"a home that cannot be resolved is kept as named",
       [](fakes::FakePlatform& f) {
         f.computerAndAccount.home = "/home/zqgone";
         // An empty optional makes the lookup of the real path fail; the path as named must still
         // be hidden.
         f.runtime.realPaths["/home/zqgone"] = std::nullopt;
       },
       "/home/zqgone/x", "(hidden)/x"},
      {"the real path of a root names no one",
       [](fakes::FakePlatform& f) {
         f.computerAndAccount.home = "/home/zqroot";
         // Hiding "/" would replace every separator in "/usr/bin", so a home that resolves to the
         // root adds only its own named path.
         f.runtime.realPaths["/home/zqroot"] = "/";
       },
       "/usr/bin /home/zqroot", "/usr/bin (hidden)"},
      {"the full name, and each of its words of three characters or more",
       [](fakes::FakePlatform& f) { f.computerAndAccount.fullName = "Zelda Quorbington  Al"; },
       "Owner=Zelda Quorbington  Al, C:\\Users\\QUORBINGTON, zelda.q, Al Alps",
       "Owner=(hidden), C:\\Users\\(hidden), (hidden).q, Al Alps"},
      {"a display name with the family name first",
       [](fakes::FakePlatform& f) { f.computerAndAccount.fullName = "Quorbington, Zelda"; },
       "C:\\Users\\zelda Quorbington, Zelda", "C:\\Users\\(hidden) (hidden)"},
      {"the fully qualified name and its domain, where they stand",
       [](fakes::FakePlatform& f) {
         // The short host name and the full DNS name come from different services. The domain
         // "corpzq.example" is derived from the full name and hidden even behind another account's
         // '@'.
         f.sockets.host = "zqbox";
         f.computerAndAccount.dnsName = "zqbox.corpzq.example";
       },
       "http://zqbox.corpzq.example/ jane@CORPZQ.example zqbox",
       "http://(hidden)/ jane@(hidden) (hidden)"},
      {"a host name's own domain",
       [](fakes::FakePlatform& f) { f.sockets.host = "zqbox.corpzq.example"; },
       "wiki.corpzq.example", "wiki.(hidden)"},
      {"a domain every such machine has stays",
       [](fakes::FakePlatform& f) { f.computerAndAccount.dnsName = "zqbox.localdomain"; },
       "zqbox.localdomain localdomain local", "(hidden) localdomain local"},
      {"the interfaces' addresses",
       [](fakes::FakePlatform& f) {
         f.sockets.addresses = {"192.168.1.20", "fd00::20"};
       },
       "192.168.1.20 fd00::20 192.168.1.201", "(hidden) (hidden) 192.168.1.201"},
      {"an interface's IPv6 address in another spelling",
       [](fakes::FakePlatform& f) { f.sockets.addresses = {"2001:db8:4711::beef"}; },
       "2001:0db8:4711:0:0:0:0:BEEF", "(hidden)"},
      {"a BIOS serial number",
       [](fakes::FakePlatform& f) {
         f.firmware.listed = {fakes::biosFacts(std::nullopt, "SN-77X")};
       },
       "sn-77x", "(hidden)"},
      {"a serial number that names no machine",
       [](fakes::FakePlatform& f) {
         // A placeholder text is left out of the mask; otherwise it would be hidden although it
         // identifies no machine.
         f.firmware.listed = {fakes::biosFacts(std::nullopt, "To be filled by O.E.M.")};
       },
       "To be filled by O.E.M.", "To be filled by O.E.M."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    // Clears these preset identities before the case arranges its own, so that they can't hide
    // text the case did not mean to hide.
    fake.computerAndAccount.account.reset();
    fake.computerAndAccount.name.reset();
    fake.sockets.host.reset();
    fake.sockets.addresses.clear();
    c.arrange(fake);
    EXPECT_EQ(collected(fake).maskFreeText(c.text), c.expected);
  }
}

TEST(PersonalIdentifiers, ServicesThatKnowNothingLeaveNothingToHide) {
  fakes::FakePlatform silent;
  silent.computerAndAccount.account.reset();
  silent.computerAndAccount.name.reset();
  silent.sockets.host.reset();
  silent.sockets.addresses.clear();
  // A firmware query that fails outright must count as no identifiers and not stop the collection.
  silent.firmware.failWith = "no WMI";
  EXPECT_TRUE(collected(silent).empty());
}

TEST(PersonalIdentifiers, SerialNumbersThatNameNoMachine) {
  // Zeros count as no serial number even with blanks and dashes among them, and the stock phrases
  // match in upper case too.
  for (const char* serial : {"0", " 0000-000 ", "To be filled by O.E.M.", "Default string",
                             "SYSTEM SERIAL NUMBER", "Not Present."}) {
    SCOPED_TRACE(serial);
    EXPECT_TRUE(namesNoMachine(serial));
  }
  // Being short is no reason to reject a serial number: "12" still names a machine, unlike "0".
  for (const char* serial : {"SN-42", "12", "5CG1234XYZ"}) {
    SCOPED_TRACE(serial);
    EXPECT_FALSE(namesNoMachine(serial));
  }
}

}  // namespace
}  // namespace profiler
