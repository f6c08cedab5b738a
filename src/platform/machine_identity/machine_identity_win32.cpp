#include "platform/machine_identity/machine_identity_win32.h"

#include <windows.h>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

/// The last error's failure, its text led by the call that failed.
PlatformError lastError(const std::string& what) {
  PlatformError error = win32::lastError();
  error.message = what + ": " + error.message;
  return error;
}

}  // namespace

std::optional<std::string> Win32MachineIdentity::accountName() {
  char buffer[257] = {};  // UNLEN + 1
  DWORD size = sizeof buffer;
  if (!GetUserNameA(buffer, &size)) return std::nullopt;
  return win32::utf8FromAnsiField(buffer, sizeof buffer);
}

Expected<std::optional<std::string>> Win32MachineIdentity::systemDirectory() {
  std::string buffer(kSystemDirectoryBuffer, ' ');
  UINT result = GetSystemDirectoryA(buffer.data(), static_cast<UINT>(kSystemDirectoryBuffer));
  if (result == 0) return lastError("GetSystemDirectoryA");
  // Too small a buffer: the call answers the size it needs and writes nothing.
  if (result >= kSystemDirectoryBuffer) return std::optional<std::string>();
  return std::optional<std::string>(win32::utf8FromAnsiField(buffer.data(), buffer.size()));
}

Expected<std::string> Win32MachineIdentity::computerName() {
  std::string buffer(16, ' ');
  DWORD size = 16;
  if (!GetComputerNameA(buffer.data(), &size)) return lastError("GetComputerNameA");
  size_t end = buffer.find('\0');
  if (end == std::string::npos) return failure(ErrorKind::Failed, "GetComputerNameA: no name");
  return win32::utf8FromAnsi(std::string_view(buffer.data(), end));
}

Expected<std::uint64_t> Win32MachineIdentity::millisecondsSinceBoot() {
  // GetTickCount wraps to 0 after 49.7 days; its 64-bit form does not.
  return static_cast<std::uint64_t>(GetTickCount64());
}

}  // namespace profiler
