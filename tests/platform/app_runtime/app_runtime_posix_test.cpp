/*
 * Checks what a POSIX process learns about its surroundings: the documents folder named in
 * user-dirs text, the program's own folder, the local date and time, and resolved paths. The
 * user-dirs parser runs on literal text with a given home, while the other tests ask the live
 * process, clock and file system and compare the answers with libc or std::filesystem. The time
 * test changes TZ for the whole process, so libc has to be told again after it.
 */
#include "platform/app_runtime/app_runtime_posix.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

TEST(XdgDocumentsFolder, ReadsTheUserDirsFile) {
  struct Case {
    const char* name;
    const char* content;
    const char* expected;
  };
  // $HOME is replaced by the second argument, so "$HOME/Dokumente" gives "/home/jane/Dokumente",
  // and the closing slash of "/data/docs/" is dropped. Text without a usable entry gives an empty
  // string.
  const Case cases[] = {
      {"home relative",
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       "/home/jane/Dokumente"},
      {"absolute", "XDG_DOCUMENTS_DIR=\"/data/docs/\"", "/data/docs"},
      {"commented out", "# XDG_DOCUMENTS_DIR=\"$HOME/x\"\n", ""},
      {"relative is invalid", "XDG_DOCUMENTS_DIR=\"docs\"\n", ""},
      {"unterminated quote", "XDG_DOCUMENTS_DIR=\"$HOME/x\n", ""},
      {"missing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(xdgDocumentsFolder(c.content, "/home/jane"), c.expected);
  }
}

TEST(PosixAppRuntime, KnowsThisProgramsFolderAndToday) {
  PosixAppRuntime runtime;
  auto folder = runtime.executableFolder();
  ASSERT_TRUE(folder.ok());
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // This looks for the test binary by name, so it holds only while the build calls it
  // posix_platform_tests.
  EXPECT_EQ(access((*folder + "/posix_platform_tests").c_str(), X_OK), 0) << *folder;
  LocalDate today = runtime.localDate();
  EXPECT_GE(today.year, 2024);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_EQ(runtime.pathSeparator(), '/');
}

// The local time is the clock's in the zone the environment names, and its offset is that zone's
// at this moment.
TEST(PosixAppRuntime, LocalTimeCarriesTheZonesOffset) {
  struct Case {
    const char* zone;
    int offsetMinutes;
  };
  // A POSIX TZ string counts west of UTC as positive, the reverse of utcOffsetMinutes: "-5:45" is
  // 5 * 60 + 45 = 345 and "3:30" is -210.
  const Case cases[] = {{"UTC0", 0}, {"<+0545>-5:45", 345}, {"<-0330>3:30", -210}};
  PosixAppRuntime runtime;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    test::ScopedEnvironmentVariable zone("TZ", std::string(c.zone));
    // libc need not notice a changed TZ by itself.
    tzset();
    const time_t before = time(nullptr);
    const LocalTime now = runtime.localTime();
    const time_t after = time(nullptr);
    EXPECT_EQ(now.utcOffsetMinutes, c.offsetMinutes);
    // Back to UTC by the offset: between the two readings of the clock.
    tm parts{};
    // tm counts years from 1900 and months from 0.
    parts.tm_year = now.date.year - 1900;
    parts.tm_mon = now.date.month - 1;
    parts.tm_mday = now.date.day;
    parts.tm_hour = now.hour;
    parts.tm_min = now.minute;
    parts.tm_sec = now.second;
    // timegm reads the local fields as if they were UTC, so at an offset of 345 the result is
    // 20700 seconds too large.
    const time_t utc = timegm(&parts) - now.utcOffsetMinutes * 60;
    EXPECT_GE(utc, before);
    EXPECT_LE(utc, after);
  }
  // The last scoped TZ has ended with the loop, and libc still holds its zone until this call.
  tzset();
}

// A ".." after a link leaves the folder the link leads to, as the kernel walks a path.
TEST(PosixAppRuntime, RealPathResolvesEveryLinkOnTheWay) {
  test::TempFolder temp;
  const std::filesystem::path real = temp.path() / "data" / "u4712";
  std::filesystem::create_directories(real);
  std::filesystem::create_directories(temp.path() / "home");
  std::filesystem::create_directory_symlink("../data/u4712", temp.path() / "home" / "zq");
  PosixAppRuntime runtime;
  // The temp folder may itself lie behind a link, so the expected path is resolved too.
  const std::string resolved = std::filesystem::canonical(real).string();
  EXPECT_EQ(runtime.realPath((temp.path() / "home" / "zq").string()), resolved);
  // The link leads to data/u4712, two levels down, so two ".." reach the temp root again.
  EXPECT_EQ(runtime.realPath((temp.path() / "home" / "zq" / ".." / ".." / "home" / "zq").string()),
            resolved);
  EXPECT_EQ(runtime.realPath(resolved), resolved);
  EXPECT_EQ(runtime.realPath((temp.path() / "home" / "gone").string()), std::nullopt);
  EXPECT_EQ(runtime.realPath(""), std::nullopt);
}

}  // namespace
}  // namespace profiler
