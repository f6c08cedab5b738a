#pragma once
// "Hide personal details": the identifiers of this machine and its user, and how a text loses
// them. A line's kind decides (common/report_line.h): an identifier field is hidden whole, free
// text loses each identifier where it stands as a whole word, a fixed text is never touched.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/ipv6_address.h"

namespace profiler {

/// What stands where an identifier stood.
inline constexpr std::string_view kHiddenPlaceholder = "(hidden)";

/// Identifiers shorter than this many characters are hidden in their own fields only: as words
/// inside other text they would hide unrelated ones ("al" in a "Total", "12" in a date).
inline constexpr std::size_t kShortestHiddenWord = 3;

/// Program names are cut to this many bytes by Linux (the kernel's TASK_COMM_LEN less its NUL),
/// so a long identifier can show as its first 15 bytes in the process list.
inline constexpr std::size_t kProgramNameBytes = 15;

enum class IdentifierShape {
  Name,    ///< a word or path: a whole word of the text
  Address  ///< an IPv4 or IPv6 address: also never part of a longer address or number; an IPv6
           ///< one is found in every spelling of its value
};

class IdentifierMask {
 public:
  /// Keeps one identifier, blanks around it trimmed; an empty one is ignored, and one shorter
  /// than kShortestHiddenWord characters is kept out of free text.
  void add(std::string_view identifier, IdentifierShape shape);
  /// The text with each identifier replaced where it stands whole: not continued by a letter or
  /// digit on either side, in any case (Unicode case folding), also in the escaped form the report
  /// shows its control characters in, and as the 15-byte start of a program name. Occurrences
  /// that overlap or touch become one placeholder; bytes that are not UTF-8 stay as they are.
  std::string maskFreeText(std::string_view text) const;
  /// True when no identifier is kept for free text.
  bool empty() const { return needles_.empty() && ipv6Values_.empty(); }

 private:
  struct Needle {
    std::string folded;
    bool address = false;
  };
  void addNeedle(std::string_view text, bool address);
  std::vector<Needle> needles_;
  std::vector<Ipv6Value> ipv6Values_;
};

}  // namespace profiler
