#pragma once
// The system folder: Windows' system32 as GetSystemDirectoryA writes it; on Linux the folder of
// the C library the system's programs link to.

#include <cstddef>
#include <optional>
#include <string>

#include "common/expected.h"

namespace profiler {

/// The buffer GetSystemDirectoryA is given, in characters.
inline constexpr std::size_t kSystemDirectoryBuffer = 144;

class SystemFolder {
 public:
  virtual ~SystemFolder() = default;
  /// An error when the platform cannot say (GetSystemDirectoryA returned 0); nothing when the
  /// path does not fit the kSystemDirectoryBuffer buffer (the call then writes nothing).
  virtual Expected<std::optional<std::string>> systemDirectory() = 0;
};

}  // namespace profiler
