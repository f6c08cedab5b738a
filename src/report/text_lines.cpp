#include "report/text_lines.h"

#include <algorithm>

namespace profiler::report_text {
std::string_view trimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return trimRight(text);
}

// The line that begins at `at`.
std::string_view lineAt(std::string_view text, std::size_t at) {
  const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
  const std::size_t stop =
      found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
  return withoutCr(text.substr(at, stop - at));
}

// Where the line after the one that begins at `at` begins (the text's end after the last one).
std::size_t nextLineAt(std::string_view text, std::size_t at) {
  const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1
               : text.size();
}

// Where the line that ends at `end` (a line's beginning, or the text's end) begins.
std::size_t lineBefore(std::string_view text, std::size_t end) {
  if (end > 0 && text[end - 1] == '\n') --end;
  if (end == 0) return 0;
  const std::size_t newline = text.rfind('\n', end - 1);
  return newline == kNone ? 0 : newline + 1;
}

std::size_t lineBreaks(std::string_view text, std::size_t begin, std::size_t end) {
  return static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                             text.begin() + static_cast<std::ptrdiff_t>(end),
                                             '\n'));
}

// The lines of a section without the two empty lines that follow its banner and the two that
// come before the next banner.
Range framed(std::string_view text, Range range, bool bannerFollows) {
  for (int i = 0; i < 2 && range.begin < range.end && lineAt(text, range.begin).empty(); ++i) {
    range.begin = std::min(range.end, nextLineAt(text, range.begin));
    ++range.number;
  }
  if (bannerFollows && range.begin < range.end) {
    const std::size_t last = lineBefore(text, range.end);
    if (last > range.begin && lineAt(text, last).empty()) {
      const std::size_t before = lineBefore(text, last);
      if (before >= range.begin && lineAt(text, before).empty()) range.end = before;
    }
  }
  return range;
}

// What a line of a range holds when the range is that one line, else nothing.
std::optional<std::string_view> onlyLine(std::string_view text, Range range) {
  Lines lines(text, range);
  Line line{}, more{};
  if (!lines.next(line) || lines.next(more)) return std::nullopt;
  return line.text;
}

// A text given as lines: the last line's break is no part of it.
std::string_view linesText(std::string_view text, std::size_t begin, std::size_t end) {
  std::string_view value = text.substr(begin, end - begin);
  if (!value.empty() && value.back() == '\n') value.remove_suffix(1);
  return withoutCr(value);
}

}  // namespace profiler::report_text
