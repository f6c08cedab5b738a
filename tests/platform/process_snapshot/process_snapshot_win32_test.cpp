#include "platform/process_snapshot/process_snapshot_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace profiler {
namespace {

TEST(Win32ProcessSnapshot, ListsThisProgramByNameAndId) {
  Win32ProcessSnapshot snapshot;
  Expected<std::vector<ProcessEntry>> entries = snapshot.take();
  ASSERT_TRUE(entries);
  // Under Wine the list holds Wine's own service processes as well.
  EXPECT_GT(entries->size(), 1u);
  const DWORD self = GetCurrentProcessId();
  auto found = std::find_if(entries->begin(), entries->end(),
                            [&](const ProcessEntry& entry) { return entry.processId == self; });
  ASSERT_NE(found, entries->end());
  EXPECT_EQ(found->exeFile, "win32_tests.exe");
}

}  // namespace
}  // namespace profiler
