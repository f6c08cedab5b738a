#include "app/headless_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fakes/fake_platform.h"

namespace profiler {
namespace {

struct HeadlessRun {
  int exitCode;
  std::string out;
  std::string err;
};

HeadlessRun runHeadless(fakes::FakePlatform& fake, std::vector<std::string> args,
                        std::string input = {}, bool terminal = false) {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = runHeadlessReport(args, fake.services(), {in, out, err, terminal});
  return {code, out.str(), err.str()};
}

TEST(HeadlessReport, WritesTheReportAndPrintsItsPath) {
  fakes::FakePlatform fake;
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane Q Doe", "--problem", "Crashes",
                                       "--triggers=Start", "--output-dir", "D:\\out"});
  EXPECT_EQ(run.exitCode, kExitWritten);
  EXPECT_EQ(run.out, "D:\\out\\090305_Jane_Q_Doe_Trouble.txt\n");
  EXPECT_EQ(fake.files.written.count("D:\\out\\090305_Jane_Q_Doe_Trouble.txt"), 1u);
  EXPECT_TRUE(fake.viewer.opened.empty());
}

// Message boxes break lines with CR LF; the console gets LF alone.
TEST(HeadlessReport, AFailureMessageReachesTheConsoleInLfLines) {
  fakes::FakePlatform fake;
  fake.files.closeFailure = "No space left on device";
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane", "--problem", "x"});
  EXPECT_NE(run.err.find("could not be created.\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
}

TEST(HeadlessReport, ExitCodesAndMessages) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    bool terminal;
    int exitCode;
    std::string errContains;
  };
  const Case cases[] = {
      {"unknown argument", {"--report", "--bogus"}, "", false, kExitUsage, "unknown argument"},
      {"value missing", {"--report", "--name"}, "", false, kExitUsage, "--name needs a value"},
      {"no name in a script", {"--report", "--problem", "x"}, "", false, kExitUsage, "--name"},
      {"asked on a terminal", {"--report"}, "Jane\nCrashes\n", true, kExitWritten, "Name: "},
      {"terminal input ends", {"--report"}, "Jane\n", true, kExitUsage, "--problem"},
      {"empty name refused",
       {"--report", "--name", "", "--problem", "x"},
       "",
       false,
       kExitUsage,
       "Please enter a name."},
      {"blank name refused",
       {"--report", "--name", "  ", "--problem", "x"},
       "",
       false,
       kExitUsage,
       "You must Enter a name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    HeadlessRun run = runHeadless(fake, c.args, c.input, c.terminal);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
  }
}

TEST(HeadlessReport, ACreateFailureExitsOneWithTheReason) {
  fakes::FakePlatform fake;
  fake.files.closeFailure = "No space left on device";
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane", "--problem", "x"});
  EXPECT_EQ(run.exitCode, kExitNotWritten);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("No space left on device"), std::string::npos);
}

TEST(HeadlessReport, CommandLineLineBreaksBecomeReportLines) {
  fakes::FakePlatform fake;
  runHeadless(fake, {"--report", "--name", "Jane", "--problem", "one\ntwo", "--output-dir", "D:"});
  ASSERT_EQ(fake.files.written.size(), 1u);
  EXPECT_NE(fake.files.written.begin()->second.find("Description:\tone\r\ntwo\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace profiler
