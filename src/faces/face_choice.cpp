/*
 * Sorts a command line into one action and, for those that are only a text, prints it and gives
 * the exit status.
 */
#include "faces/face_choice.h"

#include <algorithm>

#include "app/headless_report.h"

namespace profiler {
namespace {

bool asksForHelp(const std::string& arg, CommandLineStyle style) {
  return arg == "--help" || arg == "-h" || (style == CommandLineStyle::Windows && arg == "/?");
}

bool asksForHeadless(const std::string& arg) {
  // rfind from position 0 can match only at the start, so this is a prefix test.
  return arg == "--report" || arg == "--read" || arg.rfind("--read=", 0) == 0;
}

}  // namespace

FaceChoice chooseFace(const std::vector<std::string>& args, CommandLineStyle style) {
  if (args.empty()) return {FaceAction::Window, {}};
  // The first match wins: "--version --help" gives the version.
  for (const std::string& arg : args) {
    if (asksForHelp(arg, style)) return {FaceAction::Help, usageText()};
    if (arg == "--version") return {FaceAction::Version, versionText()};
  }
  if (std::any_of(args.begin(), args.end(), asksForHeadless)) return {FaceAction::Headless, {}};
  // Reached only when no argument was recognised, so the first one is rightly called unknown.
  return {FaceAction::Usage,
          "computer-profiler: unknown argument: " + args.front() + "\n\n" + usageText()};
}

int answerWithText(const FaceChoice& choice, std::ostream& out, std::ostream& err) {
  const bool usage = choice.action == FaceAction::Usage;
  (usage ? err : out) << choice.text << std::flush;
  return usage ? kExitUsage : 0;
}

}  // namespace profiler
