/*
 * Checks how the command line decides between opening a window, running headless and answering
 * with text. chooseFace turns the arguments into a FaceChoice, and the first test looks only at
 * its action. The second hands the choice on to answerWithText and checks both output streams and
 * the exit status.
 */
#include "faces/face_choice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/headless_report.h"

namespace profiler {
namespace {

// Help and version win over --report wherever they stand, and between those two the earlier one
// wins. Arguments that hold none of the known options end in Usage; only an empty list opens the
// window.
TEST(FaceChoice, TheCommandLinePicksTheFace) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Decides the meaning of /? in these rows: help on Windows, a usage error under Posix.
    CommandLineStyle style;
    FaceAction action;
  };
  const auto posix = CommandLineStyle::Posix;
  const auto windows = CommandLineStyle::Windows;
  // --read may carry a value after an equals sign, but --reading is no match. One empty argument
  // is not the same as no arguments.
  const Case cases[] = {
      {"no arguments", {}, posix, FaceAction::Window},
      {"no arguments on Windows", {}, windows, FaceAction::Window},
      {"--report", {"--report", "--name", "Jane"}, posix, FaceAction::Headless},
      {"--report after other arguments",
       {"--name", "Jane", "--report"},
       windows,
       FaceAction::Headless},
      {"--read", {"--read"}, posix, FaceAction::Headless},
      {"--read=FILE", {"--read=report.txt"}, windows, FaceAction::Headless},
      {"help wins over --report", {"--report", "--help"}, posix, FaceAction::Help},
      {"-h", {"-h"}, windows, FaceAction::Help},
      {"version wins over --report", {"--report", "--version"}, posix, FaceAction::Version},
      {"the first of help and version", {"--version", "--help"}, posix, FaceAction::Version},
      {"/? on Windows", {"/?"}, windows, FaceAction::Help},
      {"/? elsewhere is no option", {"/?"}, posix, FaceAction::Usage},
      {"an unknown option", {"--name", "Jane"}, windows, FaceAction::Usage},
      {"options are case-sensitive", {"--REPORT"}, posix, FaceAction::Usage},
      {"no prefix of --read", {"--reading"}, posix, FaceAction::Usage},
      {"an empty argument", {""}, posix, FaceAction::Usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooseFace(c.args, c.style).action, c.action);
  }
}

// Requested texts go to out with status 0, and usage errors go to err with out left empty.
TEST(FaceChoice, TextsAndExitStatusesOfTheAnswers) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  };
  // The message passes over the plain word Jane to name --private, yet an unknown option in front,
  // --nmae, is itself reported. Names are shown without their value, so --format=json appears as
  // --format.
  const Case cases[] = {
      {"help", {"--help"}, usageText(), "", 0},
      {"version", {"--version"}, versionText(), "", 0},
      {"the options of a report need --report",
       {"--name", "N", "--problem", "P"},
       "",
       "computer-profiler: --name needs --report\n\n" + usageText(),
       kExitUsage},
      {"the first of them is named, with its value or not",
       {"Jane", "--private", "--name=Jane"},
       "",
       "computer-profiler: --private needs --report\n\n" + usageText(),
       kExitUsage},
      {"--format alone",
       {"--format=json"},
       "",
       "computer-profiler: --format needs --report or --read\n\n" + usageText(),
       kExitUsage},
      {"usage names the first argument otherwise",
       {"--nmae", "--private"},
       "",
       "computer-profiler: unknown argument: --nmae\n\n" + usageText(),
       kExitUsage},
      {"an unknown argument shows its control characters",
       {"x\n\x1B[31mcomputer-profiler: forged"},
       "",
       "computer-profiler: unknown argument: x\\x0A\\x1B[31mcomputer-profiler: forged\n\n" +
           usageText(),
       kExitUsage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FaceChoice choice = chooseFace(c.args, CommandLineStyle::Posix);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(answerWithText(choice, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
  // A headless choice carries no text, as there is nothing to answer before the report runs.
  EXPECT_EQ(chooseFace({"--report"}, CommandLineStyle::Posix).text, "");
}

}  // namespace
}  // namespace profiler
