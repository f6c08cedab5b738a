#pragma once
// What reading a report left out, line by line, as the notes of a partial result.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace profiler::report_text {

/// "line N: what".
std::string lineNote(std::size_t number, std::string_view what);

/// The first kNamedSkippedLines skipped lines named one by one, the rest counted in one note.
class Notes {
 public:
  void skip(std::size_t number, std::string_view why);
  /// The notes of lines after all of these (a section read out of the text's order).
  void append(Notes&& later);
  /// The notes, and one for a last line without its line break (`cutLine`, 0 for none).
  std::vector<std::string> take(std::size_t cutLine) &&;

 private:
  std::vector<std::string> named_;
  std::size_t unnamed_ = 0;
};

}  // namespace profiler::report_text
