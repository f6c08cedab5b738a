// A service's answer as an optional, to compare with a table's expected value.
#pragma once

#include <optional>
#include <utility>

#include "common/expected.h"

namespace profiler::test {

/// The answer's value; nothing when it is a failure.
template <class T>
std::optional<T> valueOf(Expected<T> answer) {
  if (!answer) return std::nullopt;
  return std::move(*answer);
}

}  // namespace profiler::test
