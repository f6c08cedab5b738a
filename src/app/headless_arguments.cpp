/*
 * Turns the command line into a HeadlessArguments in two passes. parseArguments walks the words
 * once, looking each option up in a table of flags and then in a table of options with values, and
 * collects the remaining words as paths. Only then does argumentsAgree judge the combination, so
 * options may come in any order. The first fault ends the work with false and a message in error,
 * and parsed may by then be partly filled.
 */
#include "app/headless_arguments.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "common/visible_text.h"

namespace profiler {
namespace {

// The options given together make sense: --read takes no report's options, --heard needs
// --test-sound, each format goes with its mode.
bool argumentsAgree(const HeadlessArguments& parsed, std::string& error) {
  // Loose words are collected before it is known whether --read follows, so without it they are
  // refused here, the first one named.
  if (!parsed.readPath && !parsed.morePaths.empty()) {
    error = "unknown argument: " + visibleText(parsed.morePaths.front());
    return false;
  }
  if (parsed.heard && !parsed.testSound) {
    error = "--heard answers the question of --test-sound, which is not given";
    return false;
  }
  if (!parsed.readPath && parsed.format == "jsonl") {
    error = "--format jsonl is for --read; a new report is written as text or json";
    return false;
  }
  if (parsed.readPath) {
    // --verbose is absent from this list, so it may accompany --read.
    if (parsed.report || parsed.name || parsed.problem || !parsed.triggers.empty() ||
        parsed.outputFolder || parsed.email || parsed.hidePersonalDetails || parsed.testSound ||
        parsed.heard || parsed.fixSound) {
      error =
          "--read converts a report; it takes no --report, --name, --problem, --triggers, "
          "--output-dir, --email, --private, --test-sound, --heard or --fix";
      return false;
    }
    if (parsed.format == "text") {
      error = "--read writes --format json only, or jsonl: one line a report";
      return false;
    }
    // The first path sits in readPath, so even one entry in morePaths means at least two reports.
    if (parsed.format == "json" && !parsed.morePaths.empty()) {
      error = "--format json prints one report; --format jsonl prints many, one a line";
      return false;
    }
  }
  return true;
}

// The options that stand alone, each setting its flag.
struct Flag {
  std::string_view option;
  // A pointer to member lets one assignment in parseArguments serve every row; a new flag needs
  // only its field and a row.
  bool HeadlessArguments::*member;
};
constexpr Flag kFlags[] = {
    {"--report", &HeadlessArguments::report},
    {"--email", &HeadlessArguments::email},
    {"--private", &HeadlessArguments::hidePersonalDetails},
    {"--test-sound", &HeadlessArguments::testSound},
    {"--fix", &HeadlessArguments::fixSound},
    {"--verbose", &HeadlessArguments::verbose},
};

// The options that take a value; `take` keeps it, or says why it is none the option takes.
struct ValueOption {
  std::string_view option;
  // On false, error holds the message and parsed is left as it was.
  bool (*take)(HeadlessArguments& parsed, std::string value, std::string& error);
};

// A value any text may be, kept as it is.
template <auto member>
bool keep(HeadlessArguments& parsed, std::string value, std::string& /*error*/) {
  // Empty text is accepted too: "--name=" stores an empty name, whereas --output-dir has its own
  // check against that.
  parsed.*member = std::move(value);
  return true;
}

const ValueOption kValueOptions[] = {
    {"--format",
     [](HeadlessArguments& parsed, std::string value, std::string& error) {
       if (value != "text" && value != "json" && value != "jsonl") {
         error = "--format takes text or json, or jsonl with --read, not " + value;
         return false;
       }
       parsed.format = std::move(value);
       return true;
     }},
    {"--read", keep<&HeadlessArguments::readPath>},
    {"--heard",
     [](HeadlessArguments& parsed, std::string value, std::string& error) {
       if (value != "yes" && value != "no") {
         error = "--heard takes yes or no, not " + value;
         return false;
       }
       parsed.heard = value == "yes";
       return true;
     }},
    {"--name", keep<&HeadlessArguments::name>},
    {"--problem", keep<&HeadlessArguments::problem>},
    {"--triggers",
     [](HeadlessArguments& parsed, std::string value, std::string&) {
       parsed.triggers = std::move(value);
       // Set even for an empty text, which triggers alone could not tell from an option left out.
       parsed.triggersGiven = true;
       return true;
     }},
    {"--output-dir",
     [](HeadlessArguments& parsed, std::string value, std::string& error) {
       if (value.empty()) {
         error = "--output-dir needs a folder, not an empty text";
         return false;
       }
       parsed.outputFolder = std::move(value);
       return true;
     }},
};

}  // namespace

// A value option given twice keeps its last value, while paths add up.
bool parseArguments(const std::vector<std::string>& args, HeadlessArguments& parsed,
                    std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> inlineValue;
    if (size_t equals = option.find('=');
        option.rfind("--", 0) == 0 && equals != std::string::npos) {
      // Only the first equals sign splits: "--name=a=b" gives the option "--name" and the value
      // "a=b". A word without leading dashes, such as "a=b.json", stays whole as a path.
      inlineValue = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    const auto named = [&option](const auto& entry) { return entry.option == option; };
    if (const Flag* flag = std::find_if(std::begin(kFlags), std::end(kFlags), named);
        flag != std::end(kFlags)) {
      parsed.*flag->member = true;
    } else if (const ValueOption* takes =
                   std::find_if(std::begin(kValueOptions), std::end(kValueOptions), named);
               takes != std::end(kValueOptions)) {
      std::optional<std::string> value = inlineValue;
      // Advancing i uses up the next word, so the loop doesn't read it again as an option or a
      // path.
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value) {
        error = option + " needs a value";
        return false;
      }
      if (!takes->take(parsed, std::move(*value), error)) return false;
    } else if (option == "--" && !inlineValue) {
      // What follows is paths, even those that begin with "--".
      parsed.morePaths.insert(parsed.morePaths.end(), args.begin() + i + 1, args.end());
      break;
    } else if (!option.starts_with("--")) {
      parsed.morePaths.push_back(args[i]);
    } else {
      error = "unknown argument: " + visibleText(args[i]);
      return false;
    }
  }
  // For "a.json --read b.json", a.json is stored before readPath is set, so the check has to wait
  // until every word is read.
  return argumentsAgree(parsed, error);
}

}  // namespace profiler
