/*
 * Checks the reading of the XDG user-dirs text on given strings, and the POSIX runtime's folder,
 * date and separator against the running test program.
 */
#include "platform/app_runtime/app_runtime_posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace profiler {
namespace {

TEST(XdgDocumentsFolder, ReadsTheUserDirsFile) {
  struct Case {
    const char* name;
    const char* content;
    const char* expected;
  };
  // An empty result means that no usable folder was found. $HOME is replaced by the second
  // argument, and the trailing slash of "/data/docs/" is dropped.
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
  // Looks for this test's own binary, so renaming the posix_platform_tests program breaks the
  // check.
  EXPECT_EQ(access((*folder + "/posix_platform_tests").c_str(), X_OK), 0) << *folder;
  LocalDate today = runtime.localDate();
  EXPECT_GE(today.year, 2024);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_EQ(runtime.pathSeparator(), '/');
}

}  // namespace
}  // namespace profiler
