#pragma once
// The display formats of the System Info values. Separators are passed in (the user's locale),
// never taken from the process-wide C locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace profiler {

/// The "@" format: each "@" is a placeholder for one character; the text is right-aligned in
/// the placeholders and padded with blanks on the left; a longer text is shown whole; other
/// characters of the format are copied.
std::string formatAt(std::string_view text, std::string_view format);

/// The "###,###,###,###" format: digits grouped by threes with `thousandsSeparator`, nothing at
/// all for zero.
std::string formatGrouped(std::uint64_t value, std::string_view thousandsSeparator);

/// `bytes` ÷ 1024 rounded to a whole number, halves to the even neighbour.
std::uint64_t roundedKilobytes(std::uint64_t bytes);

/// The shortest decimal form with up to 15 significant digits (rounded half to even), never in
/// exponent form, with `decimalSeparator` in front of a fraction.
std::string formatShortest15(double value, std::string_view decimalSeparator);

}  // namespace profiler
