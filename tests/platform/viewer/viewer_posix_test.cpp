// The viewer started through xdg-open: what became of it is learnt from its exit status, without
// the caller waiting, and a program still running after the watch has started.

#include "platform/viewer/viewer_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

using Clock = std::chrono::steady_clock;

// An xdg-open on PATH that runs the given shell body, and records its argument in `args`.
struct FakeOpener {
  explicit FakeOpener(const std::string& body)
      : path("PATH", folder.path().string() + ":" + std::getenv("PATH")) {
    const std::string script = (folder.path() / "xdg-open").string();
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" << args() << "'\n"
                          << body << "\n";
    chmod(script.c_str(), 0755);
  }
  std::string args() const { return (folder.path() / "args").string(); }
  std::string argument() const {
    std::ifstream in(args());
    std::string line;
    std::getline(in, line);
    return line;
  }
  test::TempFolder folder;
  test::ScopedEnvironmentVariable path;
};

TEST(PosixViewer, AnOpenerThatFailsIsToldByItsExitStatus) {
  FakeOpener opener("exit 4");
  PosixViewer viewer;
  const Clock::time_point start = Clock::now();
  ViewerStarted started = viewer.open("/home/jane/a report.txt");
  ASSERT_TRUE(started);
  started->done.wait();
  EXPECT_LT(Clock::now() - start, Viewer::kWatch);
  ASSERT_FALSE(started->result);
  EXPECT_EQ(started->result.error().message, "xdg-open ended with exit status 4");
  EXPECT_EQ(opener.argument(), "/home/jane/a report.txt");  // one argument, blanks and all
}

TEST(PosixViewer, AnOpenerThatEndsWellOrKeepsRunningHasStarted) {
  for (const char* body : {"exit 0", "exec sleep 3"}) {
    SCOPED_TRACE(body);
    FakeOpener opener(body);
    PosixViewer viewer;
    ViewerStarted started = viewer.openFolderOf("/home/jane/r.txt");
    // The caller is not held: the start returns before its result is known.
    started->done.wait();
    EXPECT_TRUE(started->result) << started->result.error().message;
    EXPECT_EQ(opener.argument(), "/home/jane");
  }
}

TEST(PosixViewer, NoOpenerOnThePathIsSaidAtOnce) {
  test::TempFolder empty;
  test::ScopedEnvironmentVariable path("PATH", empty.path().string());
  PosixViewer viewer;
  ViewerStarted started = viewer.open("/tmp/r.txt");
  ASSERT_TRUE(started->done.finished());
  ASSERT_FALSE(started->result);
  EXPECT_EQ(started->result.error().kind, ErrorKind::NotFound);
}

}  // namespace
}  // namespace profiler
