#include "platform/win32/error.h"

#include <windows.h>

#include <charconv>

#include "platform/win32/text.h"

namespace profiler::win32 {

std::string errorText(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer, hence LocalFree below. IGNORE_INSERTS leaves markers such as
  // %1 in place, as no arguments are passed for them.
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  if (length > 0 && buffer != nullptr) text = utf8FromWide(std::wstring_view(buffer, length));
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  // Covers both a code without a system message and a message that was only blanks: 12345678 then
  // gives "error 12345678".
  if (text.empty()) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    text = "error " + std::string(digits, end);
  }
  return text;
}

std::string failedWithCode(std::string_view what, std::uint32_t code) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
  return std::string(what) + " failed, error " + std::string(digits, end);
}

// Codes outside the listed groups stay Failed; the text still tells them apart.
PlatformError errorFromCode(std::uint32_t code) {
  ErrorKind kind = ErrorKind::Failed;
  switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
      kind = ErrorKind::Denied;
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_ENVVAR_NOT_FOUND:
      kind = ErrorKind::NotFound;
      break;
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED:
      kind = ErrorKind::NotSupported;
      break;
    default:
      break;
  }
  return failure(kind, errorText(code));
}

// Call it straight after the failing call, since a later Win32 call may overwrite the thread's
// last error.
PlatformError lastError() { return errorFromCode(GetLastError()); }

PlatformError lastError(std::string_view call) {
  PlatformError error = lastError();
  error.message = std::string(call) + ": " + error.message;
  return error;
}

}  // namespace profiler::win32
