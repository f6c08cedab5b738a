#include "platform/system_folder/system_folder_win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ascii_case.h"

namespace profiler {
namespace {

// SystemRoot is set by Windows (and Wine) from its own configuration at log-on: an answer
// independent of the call under test.
TEST(Win32SystemFolder, IsSystem32OfTheSystemRoot) {
  Expected<std::optional<std::string>> directory = Win32SystemFolder().systemDirectory();
  ASSERT_TRUE(directory);
  ASSERT_TRUE(directory->has_value());
  const char* root = std::getenv("SystemRoot");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(*root, '\0');
  EXPECT_TRUE(equalsIgnoringAsciiCase(**directory, std::string(root) + "\\system32"))
      << **directory;
}

}  // namespace
}  // namespace profiler
