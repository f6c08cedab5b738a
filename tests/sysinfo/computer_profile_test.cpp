/*
 * Checks the text block that TAB1INFOS appends to a list box, plus the up-time and computer-name
 * helpers behind two of its lines. The block tests share a fixture that builds the form in a
 * memory toolkit and fills fake services; a test alters those fakes first, then calls run() and
 * reads the list back as strings. Locale answers are the hex of the requested item, so a wrong
 * lookup shows up as a wrong value in the line. The remaining tests call upTimeText and
 * NameOfTheComputer directly with tables of cases.
 */
#include "sysinfo/computer_profile.h"

#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// One form, one set of fakes and the state TAB1INFOS leaves behind, fresh for each test. The form
// has to be built in the constructor, because list() looks up List1 in the toolkit.
struct ProfileFixture {
  ProfileFixture() {
    toolkit.build(form1Layout());
    // Every locale item answers its own LCType in hex, so a line shows which item it asked.
    for (std::uint32_t lcType : {0x0Eu, 0x0Fu, 0x10u, 0x11u, 0x12u, 0x14u, 0x1Du, 0x1Eu, 0x1Fu,
                                 0x20u, 0x50u, 0x51u, 0x52u, 0x53u, 0x1001u, 0x1002u, 0x1003u}) {
      fake.locale.items[lcType] = hex(lcType);
    }
    // This contiguous range serves the day and month names: 0x2A to 0x30 long days, 0x31 to 0x37
    // short days, 0x38 to 0x43 long months, 0x44 to 0x4F short months. Its 38 items and the 17
    // above make the 55 the block asks for.
    for (std::uint32_t lcType = 0x2A; lcType <= 0x4F; ++lcType)
      fake.locale.items[lcType] = hex(lcType);
    // The temp value ends in a backslash on purpose: the expected line shows C:\TEMP without it.
    fake.environment.variables = {{"username", "jane"},
                                  {"systemdrive", "C:"},
                                  {"windir", "C:\\WINDOWS"},
                                  {"temp", "C:\\TEMP\\"},
                                  {"os", "Windows_NT"}};
  }
  // Takes the lowest digit first and inserts each one at the front: 0x1D gives D, then 1D, then
  // "0x1D". There is no zero padding, so 0x0E reads "0xE", and the do-while still yields "0x0" for
  // zero.
  static std::string hex(std::uint32_t value) {
    const char* digits = "0123456789ABCDEF";
    std::string text;
    do {
      text.insert(text.begin(), digits[value % 16]);
      value /= 16;
    } while (value != 0);
    return "0x" + text;
  }
  // May be called more than once: the list, provider and computerName carry over from one call to
  // the next.
  void run() {
    TAB1INFOS(list(), provider, computerName,
              {fake.locale, fake.environment, fake.computerAndAccount, fake.systemFolder,
               fake.uptime, fake.files, toolkit},
              nullptr);
  }
  ListBox& list() { return toolkit.listBox("List1"); }
  std::vector<std::string> items() {
    std::vector<std::string> all;
    for (int i = 0; i < list().count(); ++i) all.push_back(list().item(i));
    return all;
  }

  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  std::unique_ptr<GetInfomation> provider;
  // Receives the name buffer as the platform left it, padding included, not the trimmed text of
  // the line.
  std::string computerName;
};

struct ExpectedLine {
  const char* label;
  std::string value;
};

// The 63 lines: the exact text in front of the value, and the value the fakes give.
std::vector<ExpectedLine> expectedLines() {
  // The order matters, since lines are compared by index. The tenth entry is a bare divider with
  // no value.
  return {
      {"Computer Up-Time          = ", "2 Minutes"},
      {"Computer Name             = ", "WORKSTATION"},
      {"Current Username          = ", "jane"},
      {"Country                   = ", "0x1002"},
      {"Language                  = ", "0x1001"},
      {"System Drive              = ", "C:"},
      {"Win Dir                   = ", "C:\\WINDOWS"},
      {"Windows Temp Dir          = ", "C:\\TEMP"},
      {"Win\\System Dir            = ", "C:\\WINDOWS\\system32"},
      {"----------------", ""},
      {"Currency                  = ", "0x14"},
      {"Date Separator            = ", "0x1D"},
      {"Decimal Separator         = ", "0xE"},
      {"Digit Grouping            = ", "0x10"},
      {"Leading Zeros For Decimal = ", "0x12"},
      {"Long Date Format          = ", "0x20"},
      {"Long Month 1              = ", "0x38"},
      {"Long Month 2              = ", "0x39"},
      {"Long Month 3              = ", "0x3A"},
      {"Long Month 4              = ", "0x3B"},
      {"Long Month 5              = ", "0x3C"},
      {"Long Month 6              = ", "0x3D"},
      {"Long Month 7              = ", "0x3E"},
      {"Long Month 8              = ", "0x3F"},
      {"Long Month 9              = ", "0x40"},
      {"Long Month 10             = ", "0x41"},
      {"Long Month 11             = ", "0x42"},
      {"Long Month 12             = ", "0x43"},
      {"Long Day 1                = ", "0x2A"},
      {"Long Day 2                = ", "0x2B"},
      {"Long Day 3                = ", "0x2C"},
      {"Long Day 4                = ", "0x2D"},
      {"Long Day 5                = ", "0x2E"},
      {"Long Day 6                = ", "0x2F"},
      {"Long Day 7                = ", "0x30"},
      {"Negative Sign             = ", "0x51"},
      {"Negative Sign Position    = ", "0x53"},
      {"Number Fractional Digits  = ", "0x11"},
      {"Positive Sign             = ", "0x50"},
      {"Positive Sign Position    = ", "0x52"},
      {"Short Date Format         = ", "0x1F"},
      {"Short Month 1             = ", "0x44"},
      {"Short Month 2             = ", "0x45"},
      {"Short Month 3             = ", "0x46"},
      {"Short Month 4             = ", "0x47"},
      {"Short Month 5             = ", "0x48"},
      {"Short Month 6             = ", "0x49"},
      {"Short Month 7             = ", "0x4A"},
      {"Short Month 8             = ", "0x4B"},
      {"Short Month 9             = ", "0x4C"},
      {"Short Month 10            = ", "0x4D"},
      {"Short Month 11            = ", "0x4E"},
      {"Short Month 12            = ", "0x4F"},
      {"Short Day 1               = ", "0x31"},
      {"Short Day 2               = ", "0x32"},
      {"Short Day 3               = ", "0x33"},
      {"Short Day 4               = ", "0x34"},
      {"Short Day 5               = ", "0x35"},
      {"Short Day 6               = ", "0x36"},
      {"Short Day 7               = ", "0x37"},
      {"Thousand Separator        = ", "0xF"},
      {"Time Format               = ", "0x1003"},
      {"Time Separator            = ", "0x1E"},
  };
}

TEST(TAB1INFOS, AppendsTheSixtyThreeLinesInOrder) {
  ProfileFixture f;
  f.run();
  const std::vector<ExpectedLine> expected = expectedLines();
  const std::vector<std::string> lines = f.items();
  // Must stop the test on a mismatch, because the loop below indexes lines by the expected count.
  ASSERT_EQ(lines.size(), 63u);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + expected[i].label);
    EXPECT_EQ(lines[i], std::string(expected[i].label) + expected[i].value);
    // Index 9 is the divider, which lacks the 28-character label column that lines up the values.
    if (i != 9) {
      EXPECT_EQ(std::string_view(expected[i].label).size(), 28u);
      EXPECT_EQ(lines[i].substr(0, 28), expected[i].label);
    }
  }
  EXPECT_EQ(lines[9], "----------------");
  // The longest label: 25 characters plus " = " fill the 28 columns with no padding.
  EXPECT_EQ(lines[14].substr(0, 28), "Leading Zeros For Decimal = ");
}

TEST(TAB1INFOS, AsksTheLocaleInLineOrder) {
  ProfileFixture f;
  f.run();
  const std::vector<std::uint32_t> firstAsked(f.fake.locale.asked.begin(),
                                              f.fake.locale.asked.begin() + 8);
  EXPECT_EQ(firstAsked,
            (std::vector<std::uint32_t>{0x1002, 0x1001, 0x14, 0x1D, 0x0E, 0x10, 0x12, 0x20}));
  // 63 lines less the eight that need no locale item: up-time, computer name, user name, system
  // drive, three folders and the divider.
  EXPECT_EQ(f.fake.locale.asked.size(), 55u);
  EXPECT_EQ(f.fake.locale.asked.back(), 0x1Eu);
}

TEST(TAB1INFOS, ASecondRunAppendsAnotherBlockAndReplacesTheProvider) {
  ProfileFixture f;
  f.list().addItem("already there");
  f.run();
  const GetInfomation* first = f.provider.get();
  ASSERT_NE(first, nullptr);
  f.run();
  const std::vector<std::string> lines = f.items();
  ASSERT_EQ(lines.size(), 1u + 126u);
  EXPECT_EQ(lines[0], "already there");
  // Index 0 holds the earlier entry, so the blocks occupy 1 to 63 and 64 to 126, and each line's
  // twin is 63 further on.
  for (size_t i = 1; i <= 63; ++i) EXPECT_EQ(lines[i], lines[i + 63]);
  EXPECT_NE(f.provider.get(), nullptr);
}

TEST(TAB1INFOS, UnavailableValuesLeaveTheLabelAlone) {
  ProfileFixture f;
  f.fake.environment.variables.erase("username");
  f.fake.locale.items.erase(0x14);
  f.fake.computerAndAccount.name.reset();
  f.run();
  const std::vector<std::string> lines = f.items();
  ASSERT_EQ(lines.size(), 63u);
  // With no name written, the 16 blanks of the buffer hold no terminator to cut at, so they all
  // reach the line. A missing variable or locale item adds nothing after its label.
  EXPECT_EQ(lines[1], "Computer Name             =                 ");  // 16 blanks
  EXPECT_EQ(lines[2], "Current Username          = ");
  EXPECT_EQ(lines[10], "Currency                  = ");
  EXPECT_EQ(f.computerName, std::string(16, ' '));
}

TEST(TAB1INFOS, AFailingLineIsLeftOutAndTheRestFollow) {
  ProfileFixture f;
  f.fake.uptime.milliseconds.reset();
  f.run();
  const std::vector<std::string> lines = f.items();
  // Without an up-time the whole line goes, label included, so the later lines move up by one and
  // the computer name comes first.
  ASSERT_EQ(lines.size(), 62u);
  EXPECT_EQ(lines[0], "Computer Name             = WORKSTATION");
  EXPECT_EQ(lines.back(), "Time Separator            = 0x1E");
}

TEST(TAB1INFOS, SystemDirectoryFailureShowsItsWarningAndTheLineFollows) {
  ProfileFixture f;
  f.fake.systemFolder.fails = true;
  f.run();
  ASSERT_EQ(f.toolkit.messages().size(), 1u);
  const MessageBoxRequest& box = f.toolkit.messages()[0];
  EXPECT_EQ(box.text, "Cannot Get the Windows System Directory");
  EXPECT_EQ(box.title, "Warning");
  EXPECT_EQ(box.icon, MessageIcon::Critical);
  const std::vector<std::string> lines = f.items();
  ASSERT_EQ(lines.size(), 63u);
  // Unlike a missing up-time, this failure keeps the label in its place, so the later indexes
  // don't shift.
  EXPECT_EQ(lines[8], "Win\\System Dir            = ");
}

TEST(UpTimeText, IsWholeMinutesWithHalvesToEven) {
  struct Case {
    const char* name;
    std::uint64_t milliseconds;
    const char* expected;
  };
  // One minute is 60000 ms, so 150000 is 2.5 and goes to the even 2, while 210000 is 3.5 and goes
  // to 4. Away from a half the nearest minute wins: 4294967295 is about 71582.8, giving 71583.
  const Case cases[] = {
      {"just started", 0, "0 Minutes"},
      {"1.5 minutes up to 2", 90000, "2 Minutes"},
      {"2.5 minutes down to 2", 150000, "2 Minutes"},
      {"3.5 minutes up to 4", 210000, "4 Minutes"},
      {"2^31 ms stays positive", 2147483648ull, "35791 Minutes"},
      {"2^32 - 1 ms", 4294967295ull, "71583 Minutes"},
      // The 32-bit tick count would have wrapped to 13 days by now.
      {"60 days", 60ull * 24 * 60 * 60 * 1000, "86400 Minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(upTimeText(c.milliseconds), c.expected);
  }
}

TEST(NameOfTheComputer, LeavesThePlatformBufferUntrimmed) {
  struct Case {
    const char* name;
    std::optional<std::string> computer;
    // Holds the terminator as well, so the cases pass an explicit length; a plain literal would
    // end at the first NUL. PC1 takes 3 characters, a NUL and 12 blanks to make 16, while the
    // 22-character name grows the buffer to 23.
    std::string expectedBuffer;
  };
  const Case cases[] = {
      {"short name", std::string("PC1"), std::string("PC1\0            ", 16)},
      {"fifteen characters", std::string("ABCDEFGHIJKLMNO"), std::string("ABCDEFGHIJKLMNO\0", 16)},
      {"a longer Linux name is kept whole", std::string("build-server-number-42"),
       std::string("build-server-number-42\0", 23)},
      {"no name written", std::nullopt, std::string(16, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakeComputerAndAccount system;
    system.name = c.computer;
    // Old content that must be gone afterwards, even when the system writes no name.
    std::string machineName = "previous";
    NameOfTheComputer(system, machineName);
    EXPECT_EQ(machineName, c.expectedBuffer);
  }
}

TEST(TAB1INFOS, ALongComputerNameIsShownWhole) {
  ProfileFixture f;
  f.fake.computerAndAccount.name = "build-server-number-42";
  f.run();
  // The comparison covers the full string, so it also shows that the buffer's closing NUL doesn't
  // get into the line.
  EXPECT_EQ(f.items().at(1), "Computer Name             = build-server-number-42");
}

}  // namespace
}  // namespace profiler
