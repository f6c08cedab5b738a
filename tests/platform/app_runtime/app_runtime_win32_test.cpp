/*
 * Checks what a Windows process learns about its surroundings: the folder part of a path, the
 * program's and the documents folder, the local date and time, resolved paths and whether a folder
 * can be written. The folder split runs on literal text, while the other tests ask the running
 * system and compare with Win32 calls or std::filesystem. Clock values are held between two
 * readings, so a tick during the test does no harm. The tests that create files keep to a temp
 * folder of their own.
 */
#include "platform/app_runtime/app_runtime_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace profiler {
namespace {

TEST(WindowsFolderOf, KeepsTheRootOfADrive) {
  struct Case {
    const char* path;
    const char* folder;
  };
  // A file in a drive's root keeps the backslash, because "C:" alone means the current folder of
  // that drive. Forward slashes split a path as well, and a bare file name gives an empty folder.
  const Case cases[] = {
      {"C:\\Program Files\\Profiler\\computer-profiler.exe", "C:\\Program Files\\Profiler"},
      {"C:\\computer-profiler.exe", "C:\\"},
      {"\\\\server\\share\\tools\\p.exe", "\\\\server\\share\\tools"},
      {"Z:/tmp/p.exe", "Z:/tmp"},
      {"p.exe", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(windowsFolderOf(c.path), c.folder);
  }
}

TEST(Win32AppRuntime, ExecutableFolderHoldsThisProgram) {
  Win32AppRuntime runtime;
  auto folder = runtime.executableFolder();
  ASSERT_TRUE(folder.ok()) << folder.error().message;
  EXPECT_EQ(runtime.pathSeparator(), '\\');
  // The folder is UTF-8 text, and a path made from a plain std::string would be read in the active
  // code page.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(*folder + "\\win32_tests.exe")))
      << *folder;
}

TEST(Win32AppRuntime, DocumentsFolderExists) {
  Win32AppRuntime runtime;
  auto documents = runtime.documentsFolder();
  ASSERT_TRUE(documents.ok()) << documents.error().message;
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::u8path(*documents))) << *documents;
}

TEST(Win32AppRuntime, LocalDateIsTodays) {
  // Taken before and after: a run across the new year has either year.
  SYSTEMTIME before{};
  GetLocalTime(&before);
  LocalDate date = Win32AppRuntime().localDate();
  SYSTEMTIME after{};
  GetLocalTime(&after);
  EXPECT_TRUE(date.year == before.wYear || date.year == after.wYear) << date.year;
  EXPECT_GE(date.month, 1);
  EXPECT_LE(date.month, 12);
  EXPECT_GE(date.day, 1);
  EXPECT_LE(date.day, 31);
}

// The local time less its offset is the clock's UTC, read before and after it.
TEST(Win32AppRuntime, LocalTimeLessItsOffsetIsUniversalTime) {
  // FILETIME holds units of 100 ns in two 32-bit halves, so joining them and dividing by
  // 10,000,000 gives whole seconds. The dropped fraction matters: a first reading at 05.900 and a
  // local time of 05 must count as equal.
  auto seconds = [](const SYSTEMTIME& parts) {
    FILETIME time{};
    SystemTimeToFileTime(&parts, &time);
    return static_cast<long long>(
        (static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime) /
        10000000ULL);
  };
  SYSTEMTIME before{};
  GetSystemTime(&before);
  const LocalTime now = Win32AppRuntime().localTime();
  SYSTEMTIME after{};
  GetSystemTime(&after);
  // Milliseconds stay zero because LocalTime is used to the second, and the conversion ignores the
  // weekday.
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(now.date.year);
  local.wMonth = static_cast<WORD>(now.date.month);
  local.wDay = static_cast<WORD>(now.date.day);
  local.wHour = static_cast<WORD>(now.hour);
  local.wMinute = static_cast<WORD>(now.minute);
  local.wSecond = static_cast<WORD>(now.second);
  const long long utc = seconds(local) - now.utcOffsetMinutes * 60LL;
  EXPECT_GE(utc, seconds(before));
  EXPECT_LE(utc, seconds(after));
  // Zones in use lie between UTC-12 and UTC+14. An offset given in seconds would fall outside this
  // range anywhere but at UTC.
  EXPECT_LE(now.utcOffsetMinutes, 14 * 60);
  EXPECT_GE(now.utcOffsetMinutes, -12 * 60);
}

TEST(Win32AppRuntime, RealPathOfAFolderIsItsFullPath) {
  test::TempFolder temp("profiler-win32-real");
  std::filesystem::create_directories(temp.path() / "inner");
  Win32AppRuntime runtime;
  const std::string inner = (temp.path() / "inner").string();
  std::optional<std::string> real =
      runtime.realPath((temp.path() / "inner" / ".." / "inner").string());
  ASSERT_TRUE(real.has_value());
  // Windows can return a resolved path with this prefix, and the result must not carry it.
  // Searching from position 0 backwards tests the start only.
  EXPECT_EQ(real->rfind("\\\\?\\", 0), std::string::npos) << *real;
  // The folders are compared, not their text, so a short name or another case in the temp path
  // does not matter.
  EXPECT_EQ(std::filesystem::equivalent(*real, inner), true) << *real;
  EXPECT_EQ(runtime.realPath((temp.path() / "gone").string()), std::nullopt);
}

TEST(Win32AppRuntime, WritableFolderCheckCreatesAndRemovesAProbe) {
  test::TempFolder temp("profiler-win32-writable");
  const std::filesystem::path& folder = temp.path();
  // The temporary stream closes at the end of this statement, so the file is not held open during
  // the checks.
  std::ofstream(folder / "file.txt") << "x";
  Win32AppRuntime runtime;
  EXPECT_TRUE(runtime.isWritableFolder(folder.string()));
  EXPECT_FALSE(runtime.isWritableFolder((folder / "missing").string()));
  EXPECT_FALSE(runtime.isWritableFolder((folder / "file.txt").string()));  // a file, not a folder
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1u);  // the probe file is gone
}

}  // namespace
}  // namespace profiler
