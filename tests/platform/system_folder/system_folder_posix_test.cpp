#include "platform/system_folder/system_folder_posix.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "support/slow_library_load.h"

namespace profiler {
namespace {

TEST(PosixSystemFolder, SystemDirectoryIsTheCLibrarysFolder) {
  PosixSystemFolder facts;
  auto folder = facts.systemDirectory();
  ASSERT_TRUE(folder.ok()) << folder.error().message;
  ASSERT_TRUE(folder->has_value());
  const std::string& path = **folder;
  EXPECT_EQ(path.front(), '/');
  EXPECT_NE(path.back(), '/');
  EXPECT_LT(path.size(), kSystemDirectoryBuffer);
  EXPECT_TRUE(std::filesystem::exists(path + "/libc.so.6")) << path;
}

// libcurl loads on a thread of its own for a while at the start of a run; the Computer Profile's
// system folder must not wait for it.
TEST(PosixSystemFolder, SystemDirectoryDoesNotWaitForALibraryAnotherThreadIsLoading) {
  test::SlowLibraryLoad slow(PROFILER_SLOW_LIBRARY);
  ASSERT_TRUE(slow.started()) << "the slow library never started loading";

  // The library's constructor now holds the loader until released (at most 10 s).
  auto asked = std::async(std::launch::async, [] { return PosixSystemFolder().systemDirectory(); });
  const bool answered = asked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  slow.release();
  ASSERT_TRUE(answered) << "systemDirectory waited for the library being loaded";
  auto directory = asked.get();
  ASSERT_TRUE(directory.ok()) << directory.error().message;
  ASSERT_TRUE(directory->has_value());
  EXPECT_TRUE(std::filesystem::exists(**directory + "/libc.so.6")) << **directory;
}

}  // namespace
}  // namespace profiler
