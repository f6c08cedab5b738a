#include "platform/win32/reg_edit.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/ascii_case.h"
#include "common/number_format.h"
#include "platform/win32/error.h"
#include "platform/win32/registry_key.h"
#include "platform/win32/text.h"

namespace profiler::win32 {
namespace {

/// The root key named by the path's first part, in full or abbreviated as the script host allows.
HKEY rootKey(std::string_view name) {
  struct Root {
    std::string_view full, shortName;
    HKEY key;
  };
  const std::array<Root, 5> roots{{
      {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
      {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
      {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
      {"HKEY_USERS", "HKU", HKEY_USERS},
      {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG},
  }};
  for (const Root& root : roots) {
    if (equalsIgnoringAsciiCase(name, root.full) || equalsIgnoringAsciiCase(name, root.shortName))
      return root.key;
  }
  return nullptr;
}

/// The value's type and raw data; the system's reason when it is missing or cannot be read.
Expected<std::pair<DWORD, std::vector<BYTE>>> queryValue(HKEY key, const std::string& name) {
  DWORD type = 0;
  DWORD size = 0;
  LONG asked = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (asked != ERROR_SUCCESS) return errorFromCode(static_cast<std::uint32_t>(asked));
  // The value may grow between the two calls: ask again with the new size a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::vector<BYTE> data(size + 2, 0);
    DWORD got = static_cast<DWORD>(data.size());
    LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &got);
    if (result == ERROR_SUCCESS) {
      data.resize(got);
      return std::make_pair(type, std::move(data));
    }
    if (result != ERROR_MORE_DATA) return errorFromCode(static_cast<std::uint32_t>(result));
    size = got;
  }
  return errorFromCode(ERROR_MORE_DATA);
}

PlatformError noTextForm() {
  return failure(ErrorKind::NotSupported, "the value's data has no text or number form");
}

}  // namespace

Expected<RegistryData> ReadRegValue(std::string_view fullPath) {
  size_t firstSeparator = fullPath.find('\\');
  size_t lastSeparator = fullPath.rfind('\\');
  if (firstSeparator == std::string_view::npos) {
    return failure(ErrorKind::NotFound, "no root key in the path");
  }
  HKEY root = rootKey(fullPath.substr(0, firstSeparator));
  if (root == nullptr) return failure(ErrorKind::NotFound, "no such root key");
  // "Root\Key\Name": the value Name of Root\Key; a path ending in "\" reads the key's default
  // value.
  std::string_view subkeyPath =
      lastSeparator > firstSeparator
          ? fullPath.substr(firstSeparator + 1, lastSeparator - firstSeparator - 1)
          : std::string_view{};
  std::optional<std::string> subkey = ansiNameFromUtf8(subkeyPath);
  std::optional<std::string> valueName = ansiNameFromUtf8(fullPath.substr(lastSeparator + 1));
  if (!subkey || !valueName) {
    return failure(ErrorKind::NotFound, "the path has no form in the ANSI code page");
  }

  RegistryKey key(root, *subkey);
  if (key.get() == nullptr) {
    return errorFromCode(static_cast<std::uint32_t>(key.openResult()));
  }
  auto value = queryValue(key.get(), *valueName);
  if (!value) return value.error();
  const auto& [type, data] = *value;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      const char* text = reinterpret_cast<const char*>(data.data());
      return RegistryData(utf8FromAnsiField(text, data.size()));
    }
    case REG_DWORD: {
      if (data.size() < sizeof(std::uint32_t)) return noTextForm();
      std::uint32_t number = 0;
      std::memcpy(&number, data.data(), sizeof number);
      return RegistryData(std::uint64_t{number});
    }
    case REG_QWORD: {
      if (data.size() < sizeof(std::uint64_t)) return noTextForm();
      std::uint64_t number = 0;
      std::memcpy(&number, data.data(), sizeof number);
      return RegistryData(number);
    }
    default:
      // Binary and multi-string data have no text form here.
      return noTextForm();
  }
}

PlatformError withValuePath(PlatformError error, std::string_view fullPath) {
  error.message = std::string(fullPath) + ": " + error.message;
  return error;
}

Expected<RegistryData> ReadRegValueWithPath(std::string_view fullPath) {
  Expected<RegistryData> data = ReadRegValue(fullPath);
  if (!data) return withValuePath(data.error(), fullPath);
  return data;
}

Expected<std::string> ReadRegText(std::string_view fullPath) {
  Expected<RegistryData> data = ReadRegValueWithPath(fullPath);
  if (!data) return data.error();
  if (const auto* text = std::get_if<std::string>(&*data)) return *text;
  return decimal(std::get<std::uint64_t>(*data));
}

}  // namespace profiler::win32
