#pragma once
// Registry values read by full path ("HKEY_LOCAL_MACHINE\...\ValueName"). On Windows the real
// registry; on Linux a read-only view that answers the few paths the system reads from their
// Linux sources and nothing else.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/expected.h"

namespace profiler {

// The values the Linux view answers; the System Info values ask for them by these names.
inline constexpr std::string_view kProcessorPath =
    "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0\\Processornamestring";
inline constexpr std::string_view kPrinterPath = "HKEY_CURRENT_USER\\Printers\\DeviceOld";
inline constexpr std::string_view kProgramCountPath =
    "HKEY_CURRENT_USER\\SessionInformation\\ProgramCount";

/// String data (REG_SZ, REG_EXPAND_SZ) as UTF-8 text, or numeric data (REG_DWORD, REG_QWORD).
using RegistryData = std::variant<std::string, std::uint64_t>;

class Registry {
 public:
  virtual ~Registry() = default;
  /// The value's data; a failure saying why when a key or the value is missing, when the data is
  /// of another kind (binary, multi-string) or when the registry cannot be reached.
  virtual Expected<RegistryData> read(std::string_view fullPath) = 0;
};

}  // namespace profiler
