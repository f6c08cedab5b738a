#include "faces/face_choice.h"

#include <algorithm>
#include <string_view>

#include "app/headless_report.h"
#include "common/visible_text.h"

namespace profiler {
namespace {

bool asksForHelp(const std::string& arg, CommandLineStyle style) {
  return arg == "--help" || arg == "-h" || (style == CommandLineStyle::Windows && arg == "/?");
}

bool asksForHeadless(const std::string& arg) {
  // rfind from position 0 can match only at the start, so this is a prefix test.
  return arg == "--report" || arg == "--read" || arg.rfind("--read=", 0) == 0;
}

// The options of a new report, and of --format also of --read: alone they ask for a mode that
// was not named.
std::string_view modeNeededBy(std::string_view arg) {
  arg = arg.substr(0, arg.find('='));
  for (std::string_view option :
       {"--name", "--problem", "--triggers", "--output-dir", "--email", "--private", "--verbose"}) {
    if (arg == option) return "--report";
  }
  if (arg == "--format") return "--report or --read";
  return {};
}

// Names the first option, or the first argument when none is one.
std::string usageError(const std::vector<std::string>& args) {
  auto option = std::find_if(args.begin(), args.end(),
                             [](const std::string& arg) { return arg.starts_with("--"); });
  const std::string& named = option != args.end() ? *option : args.front();
  if (std::string_view mode = modeNeededBy(named); !mode.empty()) {
    return "computer-profiler: " + named.substr(0, named.find('=')) + " needs " +
           std::string(mode) + "\n\n" + usageText();
  }
  // An argument is shown, never written as it is: it may hold a line break or an escape.
  return "computer-profiler: unknown argument: " + visibleText(named) + "\n\n" + usageText();
}

}  // namespace

FaceChoice chooseFace(const std::vector<std::string>& args, CommandLineStyle style) {
  if (args.empty()) return {FaceAction::Window, {}};
  for (const std::string& arg : args) {
    if (asksForHelp(arg, style)) return {FaceAction::Help, usageText()};
    if (arg == "--version") return {FaceAction::Version, versionText()};
  }
  if (std::any_of(args.begin(), args.end(), asksForHeadless)) return {FaceAction::Headless, {}};
  return {FaceAction::Usage, usageError(args)};
}

int answerWithText(const FaceChoice& choice, std::ostream& out, std::ostream& err) {
  const bool usage = choice.action == FaceAction::Usage;
  (usage ? err : out) << choice.text << std::flush;
  return usage ? kExitUsage : 0;
}

}  // namespace profiler
