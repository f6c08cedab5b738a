/*
 * Checks the parsers that turn Linux text files into memory figures, a system name, a processor
 * name and a default printer, and then the classes and functions that feed them from a file tree.
 * The parser tests pass text in directly, so they need no files. The printer and system tests read
 * fixture folders below kFixtures, and the printer lookup gets its environment from a map instead
 * of the process. A single test at the end reads the running machine, where only relations between
 * the figures can be checked.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/linux/default_printer.h"
#include "platform/linux/linux_text.h"
#include "platform/memory_and_os_version/memory_and_os_version_posix.h"

namespace profiler {
namespace {

// PROFILER_FIXTURES has to come from the build as a string literal. The closing slash lets tests
// append a machine's folder name directly.
const std::string kFixtures = std::string(PROFILER_FIXTURES) + "/linux/";

TEST(ParseMeminfo, GivesWindowsMeaningsInBytes) {
  struct Case {
    const char* name;
    const char* content;
    std::optional<MemoryStatus> expected;
  };
  // The page file total is RAM plus swap, and what is available is that total less Committed_AS:
  // 24683536 - 1726848 = 22956688 kB, whatever CommitLimit says. Without MemAvailable the free,
  // buffer and cached amounts are added, 100 + 20 + 300 = 420. Committing 9000 of 1500 kB gives 0
  // instead of wrapping round. The ULL factors matter because these byte counts don't fit in 32
  // bits.
  const Case cases[] = {
      {"commit space from RAM and swap",
       "MemTotal: 24683536 kB\nMemAvailable: 22735352 kB\nSwapTotal: 0 kB\n"
       "CommitLimit: 12341768 kB\nCommitted_AS: 1726848 kB\n",
       MemoryStatus{24683536ULL * 1024, 22735352ULL * 1024, 24683536ULL * 1024,
                    22956688ULL * 1024}},
      {"older kernel without MemAvailable, overcommitted",
       "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\nSwapTotal: 500 kB\n"
       "Committed_AS: 9000 kB\n",
       MemoryStatus{1000 * 1024, 420 * 1024, 1500 * 1024, 0}},
      {"a machine with far more than 4 GB",
       "MemTotal: 1056964608 kB\nMemAvailable: 1000000000 kB\n",
       MemoryStatus{1056964608ULL * 1024, 1000000000ULL * 1024, 1056964608ULL * 1024,
                    1056964608ULL * 1024}},
      {"no MemTotal", "MemFree: 100 kB\n", std::nullopt},
      {"empty", "", std::nullopt},
      {"garbage", "MemTotal: lots\n\xff\xfe:\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<MemoryStatus> status = parseMeminfo(c.content);
    ASSERT_EQ(status.has_value(), c.expected.has_value());
    // Both sides are empty here, so there are no figures to compare.
    if (!status) continue;
    EXPECT_EQ(status->totalPhys, c.expected->totalPhys);
    EXPECT_EQ(status->availPhys, c.expected->availPhys);
    EXPECT_EQ(status->totalPageFile, c.expected->totalPageFile);
    EXPECT_EQ(status->availPageFile, c.expected->availPageFile);
  }
}

TEST(OsReleasePrettyName, UndoesTheQuoting) {
  struct Case {
    const char* content;
    const char* expected;
  };
  // Double quotes allow backslash escapes, so \", \$ and a doubled backslash each lose one
  // backslash. Single quotes and bare words are taken as they stand, and a text without
  // PRETTY_NAME falls back to "Linux".
  const Case cases[] = {
      {"NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Fedora Linux 39'\n", "Fedora Linux 39"},
      {"PRETTY_NAME=Alpine\n", "Alpine"},
      {"PRETTY_NAME=\"A \\\"quoted\\\" \\$name\\\\\"\n", "A \"quoted\" $name\\"},
      {"NAME=x\n", "Linux"},
      {"", "Linux"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(osReleasePrettyName(c.content), c.expected);
  }
}

TEST(CpuinfoProcessorName, TakesTheBestNameEachArchitectureOffers) {
  struct Case {
    const char* name;
    const char* content;
    const char* expected;
  };
  // Keys must match whole and with their case: "cpu MHz" isn't "cpu", and the "Processor" of armv7
  // isn't the "processor" that numbers the cores, which gives an empty name when it stands alone.
  // An arm64 part that isn't known is described by its raw numbers. The value starts after the
  // first colon, so later colons belong to it.
  const Case cases[] = {
      {"x86", "processor\t: 0\nmodel name\t: Intel(R) Xeon(R) Processor\ncpu MHz\t: 1\n",
       "Intel(R) Xeon(R) Processor"},
      {"armv7", "Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\n",
       "ARMv7 Processor rev 4 (v7l)"},
      {"mips", "system type\t\t: X\ncpu model\t\t: MIPS 24Kc V7.4\n", "MIPS 24Kc V7.4"},
      {"powerpc", "processor\t: 0\ncpu\t\t: POWER9 (raw), altivec supported\n",
       "POWER9 (raw), altivec supported"},
      {"riscv", "processor\t: 0\nisa\t\t: rv64\nuarch\t\t: sifive,u74-mc\n", "sifive,u74-mc"},
      {"arm64 known part", "CPU implementer\t: 0x41\nCPU part\t: 0xd0c\n", "ARM Neoverse-N1"},
      {"arm64 other vendor", "CPU implementer\t: 0x51\nCPU part\t: 0x803\n",
       "CPU implementer 0x51 part 0x803"},
      {"nothing", "processor\t: 0\n", ""},
      {"value with a colon", "model name\t: Vendor: Model 9\n", "Vendor: Model 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cpuinfoProcessorName(c.content), c.expected);
  }
}

TEST(LpoptionsDefaultDestination, ReadsTheDefaultLine) {
  struct Case {
    const char* content;
    std::optional<std::string> expected;
  };
  // The keyword matches in either case but only as a whole word, so "Defaults" doesn't count. The
  // name ends at the first blank, which drops options such as sides=two, while an instance after a
  // slash stays part of it.
  const Case cases[] = {
      {"Dest a x=1\nDefault office sides=two\n", "office"},
      {"default office/duplex\n", "office/duplex"},
      {"Dest office\n", std::nullopt},
      {"Defaults office\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(lpoptionsDefaultDestination(c.content), c.expected);
  }
}

TEST(DefaultPrinterByHand, FollowsCupsOrder) {
  std::string root = kFixtures + "arm64-box";
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<std::string> expected;
  };
  // Each case takes away the source that won before, so the order shows: LPDEST, PRINTER, the
  // user's lpoptions, then the system's. "lp" in PRINTER is passed over, and the search carries on
  // with the files.
  const Case cases[] = {
      {"LPDEST first", {{"LPDEST", "desk"}, {"PRINTER", "hall"}}, "desk"},
      {"then PRINTER", {{"PRINTER", "hall"}}, "hall"},
      {"PRINTER=lp is ignored",
       {{"PRINTER", "lp"}, {"HOME", "/nonexistent"}},
       "office-laser/duplex"},
      {"the user's lpoptions", {{"HOME", kFixtures + "arm64-box/home/jane"}}, "my-inkjet"},
      {"the system's lpoptions", {}, "office-laser/duplex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers from the case's map alone, so LPDEST or PRINTER set in the shell that runs the tests
    // can't change the result.
    auto lookup = [&](const char* name) -> std::optional<std::string> {
      auto it = c.environment.find(name);
      if (it == c.environment.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(defaultPrinterByHand(lookup, FileRoot::fixture(root)), c.expected);
  }
  // With no variables set and no default in this fixture's files, the answer is empty rather than
  // a guess.
  EXPECT_EQ(defaultPrinterByHand([](const char*) { return std::optional<std::string>(); },
                                 FileRoot::fixture(kFixtures + "xeon-vm")),
            std::nullopt);
}

TEST(PosixMemoryAndOsVersion, ReadsTheFixtureTree) {
  PosixMemoryAndOsVersion metrics(FileRoot::fixture(kFixtures + "xeon-vm"));
  Expected<MemoryStatus> memory = metrics.memory();
  ASSERT_TRUE(memory.ok());
  // The same figures as in the first case of ParseMeminfo, this time read through the file tree.
  EXPECT_EQ(memory->totalPageFile, 24683536ULL * 1024);
  EXPECT_EQ(memory->availPageFile, 22956688ULL * 1024);
  Expected<OsVersion> version = metrics.osVersion();
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(version->platform, OsPlatform::Linux);
  // Only the start is compared, so the text after the second "Linux " is left open.
  EXPECT_EQ(version->description.rfind("Debian GNU/Linux 12 (bookworm), Linux ", 0), 0u);

  // A folder that doesn't exist makes memory() fail, since there is no total to report, but
  // osVersion() still succeeds with "Linux" in place of the distribution's name.
  PosixMemoryAndOsVersion missing(FileRoot::fixture(kFixtures + "no-such-machine"));
  EXPECT_FALSE(missing.memory().ok());
  ASSERT_TRUE(missing.osVersion().ok());
  EXPECT_EQ(missing.osVersion()->description.rfind("Linux, Linux ", 0), 0u);
}

// Real figures differ from one machine and moment to the next, so only what must always hold is
// checked: available never exceeds total, and RAM plus swap is at least RAM.
TEST(PosixMemoryAndOsVersion, ThisMachineHasMoreMemoryThanIsFree) {
  PosixMemoryAndOsVersion metrics;
  Expected<MemoryStatus> memory = metrics.memory();
  ASSERT_TRUE(memory.ok());
  EXPECT_GT(memory->totalPhys, 0u);
  EXPECT_LE(memory->availPhys, memory->totalPhys);
  EXPECT_LE(memory->availPageFile, memory->totalPageFile);
  EXPECT_GE(memory->totalPageFile, memory->totalPhys);
}

}  // namespace
}  // namespace profiler
