#pragma once
// The process environment.

#include <string>
#include <string_view>

#include "common/expected.h"

namespace profiler {

class Environment {
 public:
  virtual ~Environment() = default;
  /// The variable's value, names compared without regard to case as Windows does (an exact match
  /// wins); a failure saying why (NotFound when it is not set) otherwise.
  virtual Expected<std::string> get(std::string_view name) = 0;
};

}  // namespace profiler
