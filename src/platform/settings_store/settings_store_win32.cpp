/*
 * Reads text settings from the current user's part of the Windows registry, where each application
 * and section pair is one key. Both readers build the key path in ANSI, open the key and convert
 * what they find to UTF-8. A key that does not exist gives an empty list or the default text,
 * while other open failures become errors. Values can change between measuring and reading, so
 * both readers measure again a limited number of times.
 */
#include "platform/settings_store/settings_store_win32.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/error.h"
#include "platform/win32/registry_key.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

// Relative to HKEY_CURRENT_USER; the trailing backslash lets the application name follow directly.
constexpr std::string_view kSettingsRoot = "Software\\VB and VBA Program Settings\\";

/// The section's key path in ANSI; nothing when a name cannot be one.
std::optional<std::string> sectionKeyPath(std::string_view application, std::string_view section) {
  // An empty section would leave a path ending at the application's own key, so it counts as no
  // path at all.
  if (application.empty() || section.empty()) return std::nullopt;
  return win32::ansiNameFromUtf8(std::string(kSettingsRoot) + std::string(application) + "\\" +
                                 std::string(section));
}

bool isMissing(LONG result) {
  return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND;
}

PlatformError registryError(LONG result, std::string_view application) {
  ErrorKind kind = result == ERROR_ACCESS_DENIED ? ErrorKind::Denied : ErrorKind::Failed;
  return failure(kind,
                 std::string(application) + ": " + win32::errorText(static_cast<DWORD>(result)));
}

// REG_EXPAND_SZ text is returned as stored, because the registry calls used here do not expand
// %NAME% references.
bool isText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

/// String data up to its first NUL, as UTF-8.
std::string textOf(const std::vector<char>& data, DWORD size) {
  return win32::utf8FromAnsiField(data.data(), std::min<size_t>(size, data.size()));
}

}  // namespace

Expected<std::vector<StoredSetting>> Win32SettingsStore::readSection(std::string_view application,
                                                                     std::string_view section) {
  std::optional<std::string> path = sectionKeyPath(application, section);
  if (!path) return std::vector<StoredSetting>{};
  win32::RegistryKey key(HKEY_CURRENT_USER, *path);
  if (key.get() == nullptr) {
    if (isMissing(key.openResult())) return std::vector<StoredSetting>{};
    return registryError(key.openResult(), application);
  }

  std::vector<StoredSetting> settings;
  std::vector<char> name;
  std::vector<char> data;
  DWORD index = 0;
  int retries = 0;
  for (;;) {
    // An empty name buffer is the signal to measure: it holds on the first pass and after
    // ERROR_MORE_DATA.
    if (name.empty()) {
      // Room for the longest name and value; asked again when a value grows meanwhile.
      DWORD longestName = 0;
      DWORD longestData = 0;
      LONG info = RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, &longestName, &longestData, nullptr, nullptr);
      if (info != ERROR_SUCCESS) return registryError(info, application);
      // The reported name length leaves out the closing NUL, which RegEnumValueA needs room for: a
      // longest name of 5 gives 7 bytes. The extra bytes also keep both buffers non-empty when the
      // key has no values.
      name.assign(longestName + 2, '\0');
      data.assign(longestData + 2, '\0');
    }
    // Both sizes are in-out arguments, so they must return to the full capacity before each call;
    // otherwise a short value would limit the next one.
    DWORD nameSize = static_cast<DWORD>(name.size());
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = 0;
    LONG result = RegEnumValueA(key.get(), index, name.data(), &nameSize, nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &dataSize);
    if (result == ERROR_NO_MORE_ITEMS) break;
    // The index stays put, so the same value is read again. Three retries in a row are allowed; a
    // fourth ERROR_MORE_DATA is returned as an error.
    if (result == ERROR_MORE_DATA && ++retries < 4) {
      name.clear();
      continue;
    }
    if (result != ERROR_SUCCESS) return registryError(result, application);
    retries = 0;
    // Advances before the type test, so that a skipped value is not read again forever.
    ++index;
    // The run time stores text only; anything else is not one of its settings.
    if (!isText(type)) continue;
    // The buffers are reused without clearing, so the returned sizes must bound the text: "80"
    // stored without a NUL after "1200" would otherwise read as "8000".
    settings.push_back(
        {win32::utf8FromAnsi(std::string_view(name.data(), nameSize)), textOf(data, dataSize)});
  }
  return settings;
}

Expected<std::string> Win32SettingsStore::readSetting(std::string_view application,
                                                      std::string_view section,
                                                      std::string_view name,
                                                      std::string_view defaultText) {
  std::optional<std::string> path = sectionKeyPath(application, section);
  std::optional<std::string> valueName = win32::ansiNameFromUtf8(name);
  if (!path || !valueName) return std::string(defaultText);
  win32::RegistryKey key(HKEY_CURRENT_USER, *path);
  if (key.get() == nullptr) {
    if (isMissing(key.openResult())) return std::string(defaultText);
    return registryError(key.openResult(), application);
  }
  DWORD type = 0;
  DWORD size = 0;
  // Without a data buffer the call only reports the size. A missing value fails here, skips the
  // loop and ends as the default text.
  LONG result = RegQueryValueExA(key.get(), valueName->c_str(), nullptr, &type, nullptr, &size);
  for (int attempt = 0; result == ERROR_SUCCESS && attempt < 4; ++attempt) {
    std::vector<char> data(size + 2, '\0');
    DWORD got = static_cast<DWORD>(data.size());
    result = RegQueryValueExA(key.get(), valueName->c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(data.data()), &got);
    if (result == ERROR_SUCCESS) {
      return isText(type) ? textOf(data, got) : std::string(defaultText);
    }
    if (result == ERROR_MORE_DATA) {
      // On ERROR_MORE_DATA the call leaves the needed size in `got`. A value measured at 10 bytes
      // gets a 12-byte buffer; if it has grown to 20, the next attempt allocates 22.
      size = got;
      result = ERROR_SUCCESS;
    }
  }
  if (result == ERROR_SUCCESS || isMissing(result)) return std::string(defaultText);
  return registryError(result, application);
}

}  // namespace profiler
