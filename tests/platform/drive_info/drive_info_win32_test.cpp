#include "platform/drive_info/drive_info_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/text.h"

namespace profiler {
namespace {

TEST(Win32DriveInfo, ListsTheFixedDisksWithTheirSizes) {
  Win32DriveInfo drives;
  Expected<std::vector<FixedDrive>> fixed = drives.fixedDrives();
  ASSERT_TRUE(fixed);
  // Wine shows C: and Z: (the Linux root) as fixed disks; Z: comes last, as every letter is seen.
  for (const char* place : {"C:", "Z:"}) {
    SCOPED_TRACE(place);
    auto drive = std::find_if(fixed->begin(), fixed->end(),
                              [&](const FixedDrive& d) { return d.place == place; });
    ASSERT_NE(drive, fixed->end());
    ASSERT_TRUE(drive->totalSize.has_value());
    ASSERT_TRUE(drive->freeSpace.has_value());
    EXPECT_GT(*drive->totalSize, 0u);
    EXPECT_LE(*drive->freeSpace, *drive->totalSize);
  }
  EXPECT_EQ(fixed->back().place, "Z:");
}

/// The label a program test gave drive C: in a Wine prefix of its own
/// (tests/program/wide_text_program_win32_test.sh); nothing in a shared prefix.
std::optional<std::string> givenLabelOfC() {
  wchar_t value[256] = {};
  DWORD length = GetEnvironmentVariableW(L"PROFILER_TEST_LABEL_OF_C", value, 256);
  if (length == 0 || length >= 256) return std::nullopt;
  return win32::utf8FromWideField(value);
}

TEST(Win32DriveInfo, NamesEachVolumeAsTheWideCallDoes) {
  Win32DriveInfo drives;
  Expected<std::vector<FixedDrive>> fixed = drives.fixedDrives();
  ASSERT_TRUE(fixed);
  if (std::optional<std::string> given = givenLabelOfC()) {
    auto c = std::find_if(fixed->begin(), fixed->end(),
                          [](const FixedDrive& d) { return d.place == "C:"; });
    ASSERT_NE(c, fixed->end());
    EXPECT_EQ(c->volumeName, *given);
  }
  for (const FixedDrive& drive : *fixed) {
    SCOPED_TRACE(drive.place);
    const std::wstring root = win32::wideFromUtf8(drive.place) + L"\\";
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                               nullptr, 0)) {
      EXPECT_EQ(drive.volumeName, "");
      continue;
    }
    EXPECT_EQ(drive.volumeName, win32::utf8FromWideField(label));
  }
}

}  // namespace
}  // namespace profiler
