#pragma once
// Number-to-text conversions that never depend on the process-wide C locale.

#include <cstdint>
#include <string>

namespace profiler {

/// Plain decimal digits with a leading '-' when negative.
std::string decimal(std::int64_t value);

/// Plain decimal digits of an unsigned number.
std::string decimal(std::uint64_t value);
inline std::string decimal(int value) { return decimal(static_cast<std::int64_t>(value)); }

/// The last two digits, a leading zero added when there is one digit only ("26" for 2026, "07").
std::string twoDigits(std::int64_t value);

/// The "##" format: the digits, nothing at all for zero.
std::string formatHashHash(std::int64_t value);

/// The "#0" format: at least one digit.
std::string formatHashZero(std::int64_t value);

}  // namespace profiler
