#pragma once
// Module RegEdit: registry values read by full path ("HKEY_LOCAL_MACHINE\...\ValueName", the
// root key in full or abbreviated), with the ANSI calls; text comes back as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/expected.h"

namespace profiler::win32 {

/// String data (REG_SZ, REG_EXPAND_SZ) as UTF-8 text, or numeric data (REG_DWORD, REG_QWORD).
using RegistryData = std::variant<std::string, std::uint64_t>;

/// The value's data; a failure saying why when a key or the value is missing, when the data is of
/// another kind (binary, multi-string) or when the registry cannot be reached. A path ending in
/// "\" reads the key's default value.
Expected<RegistryData> ReadRegValue(std::string_view fullPath);

}  // namespace profiler::win32
