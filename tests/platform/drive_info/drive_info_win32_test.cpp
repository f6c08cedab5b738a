#include "platform/drive_info/drive_info_win32.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
}  // namespace profiler
