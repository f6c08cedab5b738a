/*
 * Lays out texts and numbers for display with string and integer operations. The functions keep no
 * state and do not call each other. Separators are appended as whole strings, so they may be
 * longer than one character or empty.
 */
#include "common/value_format.h"

#include <charconv>
#include <cstdlib>

#include "common/number_format.h"

namespace profiler {

// "1234" in "@@-@" has one character too many, so "1" goes out ahead of the first placeholder and
// the result is "123-4".
std::string formatAt(std::string_view text, std::string_view format) {
  size_t placeholders = 0;
  for (char c : format) placeholders += c == '@' ? 1 : 0;
  std::string filled(placeholders > text.size() ? placeholders - text.size() : 0, ' ');
  filled.append(text);
  // What does not fit goes in front of the first placeholder.
  size_t overflow = filled.size() - placeholders;
  std::string out;
  size_t next = 0;
  for (char c : format) {
    if (c != '@') {
      out.push_back(c);
      continue;
    }
    // next is 0 only at the first placeholder, as each placeholder advances it.
    if (next == 0) {
      out.append(filled, 0, overflow);
      next = overflow;
    }
    out.push_back(filled[next++]);
  }
  return out;
}

std::string formatGrouped(std::uint64_t value, std::string_view thousandsSeparator) {
  if (value == 0) return {};
  std::string digits = decimal(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // The test counts the digits still to come: 1234567 gets a separator before the 2 and the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.append(thousandsSeparator);
    out.push_back(digits[i]);
  }
  return out;
}

std::uint64_t roundedKilobytes(std::uint64_t bytes) {
  std::uint64_t whole = bytes / 1024;
  std::uint64_t rest = bytes % 1024;
  // 1536 bytes are 1.5, and the odd 1 goes up to 2; 2560 are 2.5 and stay at 2.
  if (rest > 512 || (rest == 512 && whole % 2 == 1)) ++whole;
  return whole;
}

std::string formatShortest15(double value, std::string_view decimalSeparator) {
  // Scientific form with 15 significant digits rounds the exact binary value correctly (ties to
  // even); the digits are then laid out without an exponent.
  char buffer[64];
  // Precision 14 counts the digits after the point; the one before it makes 15.
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  if (result.ec != std::errc()) return {};
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  size_t e = text.find('e');
  if (e == std::string_view::npos) return std::string(text);  // inf or nan
  int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return "0";

  std::string integerPart, fraction;
  if (exponent < 0) {
    integerPart = "0";
    // 0.00125 arrives as digits "125" with exponent -3, so two zeros go in front.
    fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    size_t integerDigits = static_cast<size_t>(exponent) + 1;
    // 1500000 arrives as "15" with exponent 6: seven integer digits, five of them zeros added
    // here.
    if (digits.size() <= integerDigits) {
      integerPart = digits + std::string(integerDigits - digits.size(), '0');
    } else {
      integerPart = digits.substr(0, integerDigits);
      fraction = digits.substr(integerDigits);
    }
  }
  std::string out = negative ? "-" : "";
  out += integerPart;
  if (!fraction.empty()) {
    out.append(decimalSeparator);
    out += fraction;
  }
  return out;
}

}  // namespace profiler
