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

/// The failure with its text led by the value's path, which is what an administrator looks up.
PlatformError withValuePath(PlatformError error, std::string_view fullPath);

/// ReadRegValue, a failure's text led by the path.
Expected<RegistryData> ReadRegValueWithPath(std::string_view fullPath);

/// The value's data as one text: string data as it is, numeric data (a name kept as a number) as
/// its decimal digits; a failure's text led by the path.
Expected<std::string> ReadRegText(std::string_view fullPath);

}  // namespace profiler::win32
