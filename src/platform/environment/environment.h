#pragma once
// The process environment.

#include <optional>
#include <string>
#include <string_view>

namespace profiler {

class Environment {
 public:
  virtual ~Environment() = default;
  /// The variable's value, names compared without regard to case as Windows does (an exact match
  /// wins); nothing when it is not set.
  virtual std::optional<std::string> get(std::string_view name) = 0;
};

}  // namespace profiler
