#pragma once
// The user's decimal and thousands separators for the value formats.

#include <string>

namespace profiler {

struct NumberSeparators {
  std::string decimalSeparator = ".";
  std::string thousandsSeparator = ",";
};

}  // namespace profiler
