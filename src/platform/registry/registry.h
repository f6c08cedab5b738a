#pragma once
// Registry values read by full path ("HKEY_LOCAL_MACHINE\...\ValueName"). On Windows the real
// registry; on Linux a read-only view that answers the few paths the system reads from their
// Linux sources and nothing else.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace profiler {

/// String data (REG_SZ, REG_EXPAND_SZ) as UTF-8 text, or numeric data (REG_DWORD, REG_QWORD).
using RegistryData = std::variant<std::string, std::uint64_t>;

class Registry {
 public:
  virtual ~Registry() = default;
  /// The value's data; nothing when a key or the value is missing, when the data is of another
  /// kind (binary, multi-string) or when the registry cannot be reached.
  virtual std::optional<RegistryData> read(std::string_view fullPath) = 0;
};

}  // namespace profiler
