#pragma once
// A report's text taken line by line without copying it: ranges of lines, lines and the few
// questions the readers of its sections ask about them.

#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

namespace profiler::report_text {

inline constexpr std::size_t kNone = std::string_view::npos;

inline bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

/// Without the blanks at its end.
std::string_view trimRight(std::string_view text);
/// Without the blanks at either end.
std::string_view trimBlanks(std::string_view text);

/// Lines text[begin, end), the first one numbered `number` (1-based, as an editor shows it).
/// `begin` and `end` are where lines start, or the text's end.
struct Range {
  std::size_t begin;
  std::size_t end;
  std::size_t number;
};

struct Line {
  std::string_view text;  ///< without its CR LF or LF
  std::size_t begin;
  std::size_t next;  ///< where the next line begins
  std::size_t number;
};

inline std::string_view withoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

/// The lines of a range, one at a time.
class Lines {
 public:
  Lines(std::string_view text, Range range)
      : text_(text), at_(range.begin), end_(range.end), number_(range.number) {}
  bool next(Line& line) {
    if (at_ >= end_) return false;
    const void* found = std::memchr(text_.data() + at_, '\n', end_ - at_);
    const std::size_t stop =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : end_;
    line = {withoutCr(text_.substr(at_, stop - at_)), at_, found ? stop + 1 : end_, number_++};
    at_ = line.next;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_, end_, number_;
};

/// The line that begins at `at`.
std::string_view lineAt(std::string_view text, std::size_t at);
/// Where the line after the one that begins at `at` begins (the text's end after the last one).
std::size_t nextLineAt(std::string_view text, std::size_t at);
/// Where the line that ends at `end` (a line's beginning, or the text's end) begins.
std::size_t lineBefore(std::string_view text, std::size_t end);
/// How many line breaks text[begin, end) holds.
std::size_t lineBreaks(std::string_view text, std::size_t begin, std::size_t end);
/// The lines of a section without the two empty lines that follow its banner and the two that
/// come before the next banner.
Range framed(std::string_view text, Range range, bool bannerFollows);
/// What a line of a range holds when the range is that one line, else nothing.
std::optional<std::string_view> onlyLine(std::string_view text, Range range);
/// A text given as lines: the last line's break is no part of it.
std::string_view linesText(std::string_view text, std::size_t begin, std::size_t end);

}  // namespace profiler::report_text
