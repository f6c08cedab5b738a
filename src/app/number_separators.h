#pragma once
// The user's decimal and thousands separators for the value formats.

#include <string>

namespace profiler {

struct Platform;

struct NumberSeparators {
  std::string decimalSeparator = ".";
  std::string thousandsSeparator = ",";
};

/// The separators of the user's locale; "." and "," where the locale service gives none.
NumberSeparators userNumberSeparators(Platform& platform);

}  // namespace profiler
