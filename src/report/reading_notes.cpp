#include "report/reading_notes.h"

#include <cstdint>

#include "common/number_format.h"
#include "report/report_json.h"

namespace profiler::report_text {

std::string lineNote(std::size_t number, std::string_view what) {
  return "line " + decimal(static_cast<std::uint64_t>(number)) + ": " + std::string(what);
}

void Notes::skip(std::size_t number, std::string_view why) {
  if (named_.size() < kNamedSkippedLines) {
    named_.push_back(lineNote(number, why));
  } else {
    ++unnamed_;
  }
}

void Notes::append(Notes&& later) {
  for (std::string& note : later.named_) {
    if (named_.size() < kNamedSkippedLines) {
      named_.push_back(std::move(note));
    } else {
      ++unnamed_;
    }
  }
  unnamed_ += later.unnamed_;
}

std::vector<std::string> Notes::take(std::size_t cutLine) && {
  if (unnamed_ > 0) {
    named_.push_back("and " + decimal(static_cast<std::uint64_t>(unnamed_)) + " more " +
                     (unnamed_ == 1 ? "line" : "lines") + " skipped, not named one by one");
  }
  // Every report line ends with a line break: a last line without one was cut short.
  if (cutLine != 0) named_.push_back(lineNote(cutLine, "the text ends inside this line"));
  return std::move(named_);
}

}  // namespace profiler::report_text
