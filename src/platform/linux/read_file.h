#pragma once
// Reading a small file whole, in one go (a /proc file can change between reads).

#include <cstddef>
#include <string>

#include "common/expected.h"

namespace profiler {

/// The errno value as a platform error with its kind.
PlatformError errnoError(int error);

/// The file's bytes; fails when it cannot be read or is longer than `limit`.
Expected<std::string> readWholeFile(const std::string& path, std::size_t limit = 4u << 20);

}  // namespace profiler
