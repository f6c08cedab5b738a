/*
 * Folds the case of UTF-8 text one character at a time and records where each folded byte came
 * from, so that a match in the folded text can be traced back to the original.
 */
#include "common/unicode_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "common/utf8.h"

namespace profiler {
namespace {

struct Folding {
  char32_t from;
  char32_t to;
};

constexpr Folding kFoldings[] = {
#include "common/unicode_case_folding.inc"
};

char32_t folded(char32_t code) {
  if (code < 0x80) return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
  // The binary search needs the table sorted by from; a code without an entry folds to itself.
  const auto* at = std::lower_bound(std::begin(kFoldings), std::end(kFoldings), code,
                                    [](const Folding& f, char32_t c) { return f.from < c; });
  return at != std::end(kFoldings) && at->from == code ? at->to : code;
}

}  // namespace

FoldedText foldCase(std::string_view text) {
  FoldedText result;
  result.text.reserve(text.size());
  result.origin.reserve(text.size() + 1);
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char character = decodeUtf8(text, at);
    const std::size_t before = result.text.size();
    if (character.valid) {
      appendUtf8(result.text, folded(character.code));
    } else {
      result.text.push_back(text[at]);  // a byte that is no UTF-8 stays as it is, alone
    }
    // Each byte just added gets the offset of its source character, even if folding changed the
    // length. For "aB" the origins are 0 and 1, and the closing entry is 2.
    result.origin.insert(result.origin.end(), result.text.size() - before, at);
    at += character.valid ? character.length : 1;
  }
  result.origin.push_back(text.size());
  return result;
}

std::string foldedCase(std::string_view text) { return foldCase(text).text; }

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const Utf8Char character = decodeUtf8(text, at);
    // Invalid bytes count as one character each, in step with foldCase.
    at += character.valid ? character.length : 1;
  }
  return count;
}

}  // namespace profiler
