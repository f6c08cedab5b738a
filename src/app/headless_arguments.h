#pragma once
// The headless run's command line: what each option sets, and whether the options given agree.

#include <optional>
#include <string>
#include <vector>

namespace profiler {

struct HeadlessArguments {
  std::optional<std::string> name;
  std::optional<std::string> problem;
  std::string triggers;
  bool triggersGiven = false;  ///< --triggers was on the command line, empty or not
  std::optional<std::string> outputFolder;
  bool verbose = false;
  bool report = false;
  bool email = false;  ///< --email: hand the written report to the user's mail program
  bool hidePersonalDetails = false;     ///< --private
  bool testSound = false;               ///< --test-sound: play it before the run
  std::optional<bool> heard;            ///< --heard yes|no: the answer, for scripts
  bool fixSound = false;                ///< --fix: mend what the sound findings can
  std::optional<std::string> format;    ///< "text", "json" or "jsonl"
  std::optional<std::string> readPath;  ///< --read: convert this text report instead
  /// The arguments that are no option: with --read, more reports or folders to read.
  std::vector<std::string> morePaths;
};

/// Reads "--option value" and "--option=value"; false, with the reason in `error`, on an unknown
/// option, a missing or wrong value, or options that do not go together.
bool parseArguments(const std::vector<std::string>& args, HeadlessArguments& parsed,
                    std::string& error);

}  // namespace profiler
