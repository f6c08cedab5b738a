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

/// The bytes left to read from the open descriptor of `path`, which stays open; fails when they
/// cannot be read or are more than `limit`. `expected` (a regular file's size) saves growing
/// the buffer.
Expected<std::string> readWholeDescriptor(int fd, const std::string& path, std::size_t limit,
                                          std::size_t expected = 0);

}  // namespace profiler
