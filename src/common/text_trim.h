#pragma once
// Trimming as the system does it: blanks (' ') only, never tabs or line breaks.

#include <string>
#include <string_view>

namespace profiler {

/// The text with leading and trailing blanks removed.
inline std::string trimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace profiler
