/*
 * Checks the provider of locale texts, environment variables and system folders against fakes of
 * the platform. A fixture owns the fakes and a toolkit built from the form's layout, and the
 * providers it hands out all work on those same objects. Tests therefore arrange the fakes first,
 * call the provider, then read back from the fakes and the toolkit what it asked for, created or
 * warned about.
 */
#include "sysinfo/locale_environment.h"

#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {

// Forwards to the static helper for the tests below. It stays outside the unnamed namespace
// because a struct declared in there would be a different type from
// profiler::GetInfomationTestAccess, and no header could name it as a friend.
struct GetInfomationTestAccess {
  static std::string TrimAtNull(std::string_view text) { return GetInfomation::TrimAtNull(text); }
};

namespace {

struct ProviderFixture {
  ProviderFixture() { toolkit.build(form1Layout()); }
  // Each call makes a new provider over the same fakes, so state lives in the fixture and not in
  // the provider.
  GetInfomation provider() {
    return GetInfomation(fake.locale, fake.environment, fake.systemFolder, fake.files, toolkit);
  }
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
};

TEST(GetInfomation, TrimAtNullKeepsWhatIsInFrontOfTheFirstNul) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // Lengths are passed explicitly because a std::string built from a plain literal would stop at
  // the first NUL. Text without a NUL gives an empty result, not the whole text.
  const Case cases[] = {
      {"no NUL at all gives nothing", "abc", ""},
      {"empty", "", ""},
      {"NUL first", std::string("\0abc", 4), ""},
      {"abc then NUL and more", std::string("abc\0def\0", 8), "abc"},
      {"NUL at the end", std::string("abc\0", 4), "abc"},
      {"UTF-8 text", std::string("M\xC3\xA4rz\0\0\0", 8), "M\xC3\xA4rz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetInfomationTestAccess::TrimAtNull(c.text), c.expected);
  }
}

TEST(GetInfomation, TempDirDropsTrailingBackslashesAndCreatesTheFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> temp;
    std::string expected;
    bool creates;
  };
  const Case cases[] = {
      {"two trailing backslashes", "C:\\TEMP\\\\", "C:\\TEMP", true},
      {"no trailing backslash", "C:\\TEMP", "C:\\TEMP", true},
      {"not set", std::nullopt, "", false},
      {"a single backslash", "\\", "", false},
      {"only backslashes", "\\\\\\", "", false},
      {"a trailing slash stays", "/tmp/", "/tmp/", true},
      {"inner backslashes stay", "C:\\A\\B\\", "C:\\A\\B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture per case keeps a folder created by one case out of the next one's list.
    ProviderFixture f;
    if (c.temp) f.fake.environment.variables["temp"] = *c.temp;
    EXPECT_EQ(f.provider().TempDir(), c.expected);
    if (c.creates) {
      // Comparing the whole list proves that one folder was created, and under the trimmed name:
      // "C:\TEMP\\" creates "C:\TEMP".
      EXPECT_EQ(f.fake.files.createdFolders, std::vector<std::string>{c.expected});
    } else {
      // A path of backslashes alone trims to nothing, and an empty path must create no folder.
      EXPECT_TRUE(f.fake.files.createdFolders.empty());
    }
  }
}

TEST(GetInfomation, EnvironmentMembersAskTheirVariables) {
  ProviderFixture f;
  f.fake.environment.variables = {
      {"os", "Windows_NT"}, {"username", "jane"}, {"systemdrive", "C:"}, {"windir", "C:\\WINNT"}};
  GetInfomation provider = f.provider();
  EXPECT_EQ(provider.GetOS(), "Windows_NT");
  EXPECT_EQ(provider.GetUSERNAME(), "jane");
  EXPECT_EQ(provider.GetSystemDrive(), "C:");
  EXPECT_EQ(provider.GetWinDir(), "C:\\WINNT");
  // The provider made above now answers empty, so it reads the variable at each call and keeps no
  // copy from its construction.
  f.fake.environment.variables.clear();
  EXPECT_EQ(provider.GetOS(), "");
}

TEST(GetInfomation, SystemDirAnswersTheTrimmedPathOrNothing) {
  struct Case {
    const char* name;
    bool fails;
    std::optional<std::string> folder;
    std::string expected;
    bool warns;
  };
  // Two ways to get no folder are told apart: a path too long for the buffer gives an empty answer
  // silently, while a failed call also raises one message box.
  const Case cases[] = {
      {"a path", false, std::string("C:\\WINDOWS\\system32"), "C:\\WINDOWS\\system32", false},
      {"blanks around", false, std::string("  C:\\WINNT\\System32 "), "C:\\WINNT\\System32", false},
      {"does not fit the buffer: no warning", false, std::nullopt, "", false},
      {"the call fails: a warning", true, std::nullopt, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProviderFixture f;
    f.fake.systemFolder.fails = c.fails;
    f.fake.systemFolder.folder = c.folder;
    EXPECT_EQ(f.provider().SystemDir(), c.expected);
    EXPECT_EQ(f.toolkit.messages().size(), c.warns ? 1u : 0u);
  }
}

TEST(GetInfomation, LocaleMembersTakeTheTextInFrontOfTheTerminator) {
  ProviderFixture f;
  f.fake.locale.items[0x2A] = "Montag";
  // Five characters with the NUL third; what stands behind it must not reach the answer.
  f.fake.locale.items[0x37] = std::string("So\0xx", 5);
  GetInfomation provider = f.provider();
  EXPECT_EQ(provider.GetLongNameDay1(), "Montag");
  EXPECT_EQ(provider.GetShortNameDay7(), "So");
  EXPECT_EQ(provider.GetShortMonthName12(), "");  // not answered
  // Ties each member to its item number and shows that each asked once, in call order. The
  // unanswered item 0x4F is listed too.
  EXPECT_EQ(f.fake.locale.asked, (std::vector<std::uint32_t>{0x2A, 0x37, 0x4F}));
}

}  // namespace
}  // namespace profiler
