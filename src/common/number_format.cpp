/*
 * Builds the number texts on std::to_chars, which ignores the locale; the other formats all go
 * through decimal.
 */
#include "common/number_format.h"

#include <charconv>

namespace profiler {

std::string decimal(std::int64_t value) {
  // The longest int64 text, -9223372036854775808, takes 20 characters, so to_chars cannot run out
  // of room and its error code needs no check.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string decimal(std::uint64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string twoDigits(std::int64_t value) {
  std::string digits = decimal(value % 100);
  return digits.size() < 2 ? "0" + digits : digits;
}

std::string formatHashHash(std::int64_t value) {
  return value == 0 ? std::string() : decimal(value);
}

std::string formatHashZero(std::int64_t value) { return decimal(value); }

}  // namespace profiler
