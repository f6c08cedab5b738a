#include "platform/computer_and_account/computer_and_account_win32.h"

#include <windows.h>
// Need the types of windows.h above.
#include <lm.h>
#include <userenv.h>
#define SECURITY_WIN32
#include <security.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

// A wide answer of a call that takes a buffer and its size in characters, grown once to the size
// the call asks for; nothing when it fails or answers an empty text.
template <class Call>
std::optional<std::string> wideAnswer(Call call) {
  std::wstring buffer(260, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD size = static_cast<DWORD>(buffer.size());
    if (call(buffer.data(), &size)) {
      buffer.resize(std::min<std::size_t>(wcsnlen(buffer.c_str(), buffer.size()), buffer.size()));
      if (buffer.empty()) return std::nullopt;
      return win32::utf8FromWide(buffer);
    }
    if (GetLastError() != ERROR_MORE_DATA && GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    if (size <= buffer.size() || size > 32768) break;
    buffer.assign(size, L'\0');
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Win32ComputerAndAccount::accountHome() {
  // The profile folder Windows keeps for the token's account (USERPROFILE may say otherwise).
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
  std::optional<std::string> home = wideAnswer([token](wchar_t* buffer, DWORD* size) {
    return GetUserProfileDirectoryW(token, buffer, size);
  });
  CloseHandle(token);
  return home;
}

std::optional<std::string> Win32ComputerAndAccount::accountFullName() {
  // A domain account's display name; a local account's full name from its account record.
  if (std::optional<std::string> display = wideAnswer([](wchar_t* buffer, DWORD* size) {
        return GetUserNameExW(NameDisplay, buffer, reinterpret_cast<PULONG>(size)) != 0;
      })) {
    return display;
  }
  std::optional<std::string> user =
      wideAnswer([](wchar_t* buffer, DWORD* size) { return GetUserNameW(buffer, size) != 0; });
  if (!user) return std::nullopt;
  LPBYTE record = nullptr;
  std::wstring wide = win32::wideFromUtf8(*user);
  if (NetUserGetInfo(nullptr, wide.c_str(), 10, &record) != NERR_Success || record == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> full;
  const wchar_t* name = reinterpret_cast<const USER_INFO_10*>(record)->usri10_full_name;
  if (name != nullptr && *name != L'\0') full = win32::utf8FromWide(name);
  NetApiBufferFree(record);
  return full;
}

std::optional<std::string> Win32ComputerAndAccount::fullyQualifiedName() {
  std::optional<std::string> name = wideAnswer([](wchar_t* buffer, DWORD* size) {
    return GetComputerNameExW(ComputerNameDnsFullyQualified, buffer, size) != 0;
  });
  // A computer outside any domain answers its host name alone.
  if (name && name->find('.') == std::string::npos) return std::nullopt;
  return name;
}

std::optional<std::string> Win32ComputerAndAccount::accountName() {
  char buffer[257] = {};  // UNLEN + 1
  DWORD size = sizeof buffer;
  if (!GetUserNameA(buffer, &size)) return std::nullopt;
  return win32::utf8FromAnsiField(buffer, sizeof buffer);
}

Expected<std::string> Win32ComputerAndAccount::computerName() {
  std::string buffer(16, ' ');
  DWORD size = 16;
  if (!GetComputerNameA(buffer.data(), &size)) return win32::lastError("GetComputerNameA");
  size_t end = buffer.find('\0');
  if (end == std::string::npos) return failure(ErrorKind::Failed, "GetComputerNameA: no name");
  return win32::utf8FromAnsi(std::string_view(buffer.data(), end));
}

std::optional<std::string> Win32ComputerAndAccount::machineIdentifier() {
  // The key exists in the 64-bit view only: a 32-bit program on 64-bit Windows must ask for that
  // view, or it reads the redirected key, which has no such value.
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", 0,
                    KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  char value[128] = {};
  DWORD type = 0, size = sizeof value - 1;
  const LONG result =
      RegQueryValueExA(key, "MachineGuid", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ || size == 0) return std::nullopt;
  std::string id(value, strnlen(value, size));
  while (!id.empty() && (id.back() == ' ' || id.back() == '\t')) id.pop_back();
  if (id.empty()) return std::nullopt;
  return id;
}

}  // namespace profiler
