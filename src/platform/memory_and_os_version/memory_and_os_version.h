#pragma once
// Memory counts and the operating system's version.

#include <cstdint>
#include <string>

#include "common/expected.h"

namespace profiler {

/// Byte counts, 64-bit so that large machines show their real memory.
struct MemoryStatus {
  std::uint64_t totalPhys = 0;
  std::uint64_t availPhys = 0;
  std::uint64_t totalPageFile = 0;  ///< the commit limit: memory plus paging files
  std::uint64_t availPageFile = 0;
};

/// Windows' platform ids 1 (95/98/Me) and 2 (NT line), and Linux.
enum class OsPlatform { Windows9x = 1, WindowsNT = 2, Linux = 3, Other = 0 };

struct OsVersion {
  OsPlatform platform = OsPlatform::Other;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  /// Linux: "<distribution's pretty name>, <kernel name> <kernel release>".
  std::string description;
};

class MemoryAndOsVersion {
 public:
  virtual ~MemoryAndOsVersion() = default;
  virtual Expected<MemoryStatus> memory() = 0;
  virtual Expected<OsVersion> osVersion() = 0;
};

}  // namespace profiler
