/*
 * Checks the computer name, account, full DNS name and machine identifier on POSIX systems. The
 * rules for cutting and completing a host name are plain functions tested on literal text. The
 * class itself is asked twice over: on a fixture root, a temp folder whose etc files the test
 * writes, and on the running system, where hostname, id, getent and /etc/machine-id supply the
 * expected answers. The live tests therefore need those tools to be installed.
 */
#include "platform/computer_and_account/computer_and_account_posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/command_output.h"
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
  // Only the first dot cuts, never a length: the 32 characters of
  // "continuous-integration-runner-07" stay whole, although a NetBIOS name ends after 15.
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

TEST(PosixComputerAndAccount, ComputerNameIsTheHostNameUpToItsFirstDot) {
  PosixComputerAndAccount facts;
  auto name = facts.computerName();
  ASSERT_TRUE(name.ok()) << name.error().message;
  // hostname(1) -s: the name up to its first dot, as the system's own tool cuts it.
  std::vector<std::string> shortName = commandLines("hostname -s 2>/dev/null");
  // A tool that is missing prints no line, and the test then ends here instead of calling front()
  // on an empty vector.
  ASSERT_EQ(shortName.size(), 1u);
  EXPECT_EQ(*name, shortName.front());
  EXPECT_FALSE(name->empty());
  EXPECT_EQ(name->find('.'), std::string::npos);
}

TEST(PosixComputerAndAccount, AccountIsWhatTheSystemsToolsSay) {
  PosixComputerAndAccount facts;
  std::vector<std::string> account = commandLines("id -un 2>/dev/null");
  ASSERT_EQ(account.size(), 1u);
  EXPECT_EQ(facts.accountName(), account.front());
}

TEST(PosixComputerAndAccount, HomeAndFullNameAreWhatTheAccountDatabaseSays) {
  PosixComputerAndAccount facts;
  // getent's passwd line: name:password:uid:gid:gecos:home:shell
  std::vector<std::string> entry = commandLines("getent passwd \"$(id -u)\" 2>/dev/null");
  ASSERT_EQ(entry.size(), 1u);
  std::vector<std::string> fields;
  // The split keeps empty fields, so "a::b" gives "a", "" and "b", and the indexes below stay
  // right. At the last field colon is npos, and substr then takes the rest of the line.
  for (std::size_t start = 0;;) {
    std::size_t colon = entry.front().find(':', start);
    fields.push_back(entry.front().substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  ASSERT_EQ(fields.size(), 7u) << entry.front();
  // An empty field in the database means that nothing is known, which the class reports as no
  // value and not as an empty text.
  EXPECT_EQ(facts.accountHome(), fields[5].empty() ? std::nullopt : std::optional(fields[5]));
  // The gecos field is a list with commas whose first part is the full name: "Jane Doe,Room 5,,"
  // gives "Jane Doe". Without a comma the whole field is taken.
  const std::string fullName = fields[4].substr(0, fields[4].find(','));
  EXPECT_EQ(facts.accountFullName(), fullName.empty() ? std::nullopt : std::optional(fullName));
}

TEST(FullyQualifiedNameFrom, TakesTheHostsFileThenTheResolversDomain) {
  struct Case {
    const char* name;
    const char* host;
    const char* hosts;
    const char* resolver;
    std::optional<std::string> expected;
  };
  // A hosts line counts only if it names this host, in any case, and the answer is the dotted name
  // as the file spells it. Failing that, the resolver's domain is added to the host: "zqbox" with
  // "search corpzq.example other.example" gives "zqbox.corpzq.example". A host name with a dot is
  // returned as it is, not extended by "search lan", and an empty one gives nothing even where
  // both texts hold a name.
  const Case cases[] = {
      {"the hosts line's dotted name", "zqbox",
       "127.0.0.1 localhost\n127.0.1.1\tzqbox.corpzq.example zqbox\n", "", "zqbox.corpzq.example"},
      {"an alias after the host's own name", "zqbox", "192.0.2.7 zqbox zqbox.corpzq.example\n", "",
       "zqbox.corpzq.example"},
      {"any case", "ZQBOX", "127.0.1.1 zqbox.corp.example zqbox\n", "", "zqbox.corp.example"},
      {"a comment is no name", "zqbox", "127.0.1.1 zqbox # zqbox.old.example\n", "", std::nullopt},
      {"another host's line", "zqbox", "127.0.1.1 other.corp.example other\n", "", std::nullopt},
      {"a dotted host name is its own", "zqbox.corp.example", "", "search lan\n",
       "zqbox.corp.example"},
      {"the resolver's domain", "zqbox", "127.0.0.1 localhost\n", "domain corpzq.example\n",
       "zqbox.corpzq.example"},
      {"the first search entry; the last directive wins", "zqbox", "",
       "domain old.example\nsearch corpzq.example other.example\n", "zqbox.corpzq.example"},
      {"a root domain is none", "zqbox", "", "search .\n", std::nullopt},
      {"nothing known", "zqbox", "", "nameserver 10.0.0.1\n", std::nullopt},
      {"no host name", "", "127.0.1.1 a.b\n", "domain corp.example\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fullyQualifiedNameFrom(c.host, c.hosts, c.resolver), c.expected);
  }
}

TEST(PosixComputerAndAccount, FullyQualifiedNameReadsItsRoot) {
  test::TempFolder root;
  std::filesystem::create_directories(root.path() / "etc");
  char host[256] = {};
  // gethostname need not end a name it cuts short, so the last byte is kept out of its reach and
  // stays zero.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  std::ofstream(root.path() / "etc" / "hosts")
      << "127.0.1.1 " << host << ".corpzq.example " << host << "\n";
  // Only the files come from the fixture. The host name is still the running system's, which is
  // why the hosts line is built from it.
  PosixComputerAndAccount facts(FileRoot::fixture(root.string()));
  EXPECT_EQ(facts.fullyQualifiedName(), std::string(host) + ".corpzq.example");
  // The running system: a name that continues the short host name, when there is one.
  std::optional<std::string> live = PosixComputerAndAccount().fullyQualifiedName();
  std::vector<std::string> shortName = commandLines("hostname -s 2>/dev/null");
  if (live && shortName.size() == 1) {
    // The dot belongs to the prefix: without it the host "vm" would also accept
    // "vmtest.example.org".
    EXPECT_EQ(live->rfind(shortName.front() + ".", 0), 0u) << *live;
  }
}

// The machine-id file below the injected root, never the running system's: its line break and
// blanks trimmed, and nothing from a missing, empty or uninitialized one.
TEST(PosixComputerAndAccount, MachineIdentifierComesFromTheRootsMachineIdFile) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  ///< nothing: no file
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"as systemd writes it", "0123456789abcdef0123456789abcdef\n",
       "0123456789abcdef0123456789abcdef"},
      {"blanks around", "  0123456789abcdef0123456789abcdef \r\n",
       "0123456789abcdef0123456789abcdef"},
      {"empty", "", std::nullopt},
      {"only a line break", "\n", std::nullopt},
      {"not yet set", "uninitialized\n", std::nullopt},
      {"no file", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a fresh root, so "no file" cannot find the machine-id of an earlier case.
    test::TempFolder root;
    std::filesystem::create_directories(root.path() / "etc");
    if (c.content) std::ofstream(root.path() / "etc/machine-id", std::ios::binary) << *c.content;
    PosixComputerAndAccount facts(FileRoot::fixture(root.path().string()));
    EXPECT_EQ(facts.machineIdentifier(), c.expected);
  }
}

// The live system's identifier is the one systemd keeps, as it reads it.
TEST(PosixComputerAndAccount, MachineIdentifierOfThisMachine) {
  std::ifstream file("/etc/machine-id");
  std::string expected;
  // Some systems, containers above all, have no such file or an empty one. getline also drops the
  // line break, which the identifier must not have either.
  if (!std::getline(file, expected) || expected.empty()) GTEST_SKIP() << "no /etc/machine-id here";
  EXPECT_EQ(PosixComputerAndAccount().machineIdentifier(), expected);
}

}  // namespace
}  // namespace profiler
