#pragma once
// Comparing texts without regard to case in any script: Unicode's simple case folding, applied to
// UTF-8 without a locale (the process-wide C locale must not change how a report is written).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace profiler {

/// A text folded to one case, and where each of its bytes came from.
struct FoldedText {
  std::string text;
  /// For each byte of `text`, the offset in the original text of the character it belongs to;
  /// one more entry at the end holds the original text's size.
  std::vector<std::size_t> origin;
};

/// Every character replaced by its simple case folding ("Ö" and "ö" both become "ö", "K" and the
/// Kelvin sign both "k"); bytes that are not UTF-8 stay as they are.
FoldedText foldCase(std::string_view text);

/// The folded text alone.
std::string foldedCase(std::string_view text);

/// The number of characters: each UTF-8 sequence counts one, each other byte one.
std::size_t characterCount(std::string_view text);

}  // namespace profiler
