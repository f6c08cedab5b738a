#include "platform/app_runtime/app_runtime_win32.h"

#include <windows.h>
// Needs the types of windows.h above.
#include <shlobj.h>

#include <charconv>
#include <string>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {

std::string windowsFolderOf(const std::string& path) {
  size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return {};
  // "C:\program.exe" lives in "C:\", not in "C:" (the current folder of drive C).
  if (separator == 2 && path[1] == ':') return path.substr(0, 3);
  if (separator == 0) return path.substr(0, 1);
  return path.substr(0, separator);
}

Expected<std::string> Win32AppRuntime::executableFolder() {
  // The path can be longer than MAX_PATH ("\\?\" paths): grow until it fits.
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return win32::lastError();
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    if (buffer.size() >= 32768) return failure(ErrorKind::Failed, "the program's path is too long");
    buffer.resize(buffer.size() * 2);
  }
  std::string folder = windowsFolderOf(win32::utf8FromWide(buffer));
  if (folder.empty()) return failure(ErrorKind::Failed, "no folder in the program's path");
  return folder;
}

LocalDate Win32AppRuntime::localDate() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalDate{now.wYear, now.wMonth, now.wDay};
}

LocalTime Win32AppRuntime::localTime() {
  // One reading of the clock, shown in local time by the time zone's rules for that moment: the
  // difference of the two is the offset, daylight saving included.
  FILETIME utc{};
  GetSystemTimeAsFileTime(&utc);
  SYSTEMTIME utcParts{}, localParts{};
  FileTimeToSystemTime(&utc, &utcParts);
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utcParts, &localParts)) localParts = utcParts;
  FILETIME local{};
  SystemTimeToFileTime(&localParts, &local);
  auto ticks = [](const FILETIME& t) {
    return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                  t.dwLowDateTime);
  };
  // FILETIME counts 100 ns; the offset is whole minutes, the milliseconds dropped on both sides.
  const long long seconds = (ticks(local) - ticks(utc)) / 10000000LL;
  const long long minutes = (seconds + (seconds < 0 ? -30 : 30)) / 60;
  return LocalTime{{localParts.wYear, localParts.wMonth, localParts.wDay},
                   localParts.wHour,
                   localParts.wMinute,
                   localParts.wSecond,
                   static_cast<int>(minutes)};
}

Expected<std::string> Win32AppRuntime::documentsFolder() {
  wchar_t path[MAX_PATH] = {};
  HRESULT result = SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(result)) return win32::errorFromCode(static_cast<std::uint32_t>(result));
  std::string folder = win32::utf8FromWide(path);
  if (folder.empty()) return failure(ErrorKind::NotFound, "no documents folder");
  return folder;
}

std::optional<std::string> Win32AppRuntime::realPath(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  // The folder opened as itself (FILE_FLAG_BACKUP_SEMANTICS), then the path its handle has,
  // junctions and links resolved.
  HANDLE handle = CreateFileW(win32::wideFromUtf8(folder).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length >= buffer.size() && length < 32768) {
    buffer.assign(length + 1, L'\0');
    length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  }
  CloseHandle(handle);
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  buffer.resize(length);
  // "\\?\C:\x" is "C:\x"; "\\?\UNC\server\share" is "\\server\share".
  std::string path = win32::utf8FromWide(buffer);
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + path.substr(8);
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

bool Win32AppRuntime::isWritableFolder(const std::string& folder) {
  std::wstring wide = win32::wideFromUtf8(folder);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  // The folder's access rights, a read-only medium or a virtualized Program Files decide: only
  // creating a file tells. The probe file is gone when its handle closes.
  if (!wide.empty() && wide.back() != L'\\' && wide.back() != L'/') wide.push_back(L'\\');
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, GetCurrentProcessId()).ptr;
  std::wstring probe = wide + L"~profiler-write-check-" + std::wstring(digits, end) + L".tmp";
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

char Win32AppRuntime::pathSeparator() const { return '\\'; }

}  // namespace profiler
