/*
 * Answers questions about the machine through Win32 calls and creates folders. ANSI answers pass
 * through UTF-16 on their way to UTF-8, and folder paths go from UTF-8 to UTF-16. Failed calls are
 * turned into a PlatformError by lastError(), which must run before another call replaces the
 * thread's error code.
 */
#include "platform/system_facts_win32.h"

#include <windows.h>

#include <vector>

namespace profiler {
namespace {

// To be replaced by the shared text helpers.
std::wstring toWide(const std::string& text, UINT codePage) {
  // MultiByteToWideChar rejects a length of 0, so empty text is answered here.
  if (text.empty()) return std::wstring();
  // The first call only measures. With an explicit length no closing NUL is counted, so the result
  // is exactly as long as the text.
  int length =
      MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string ansiToUtf8(const std::string& ansi) {
  std::wstring wide = toWide(ansi, CP_ACP);
  if (wide.empty()) return std::string();
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                   0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

PlatformError lastError(const std::string& what) {
  // Read first, since the calls below can overwrite it.
  DWORD code = GetLastError();
  ErrorKind kind = code == ERROR_ACCESS_DENIED    ? ErrorKind::Denied
                   : code == ERROR_PATH_NOT_FOUND ? ErrorKind::NotFound
                   : code == ERROR_FILE_NOT_FOUND ? ErrorKind::NotFound
                                                  : ErrorKind::Failed;
  char* text = nullptr;
  // With ALLOCATE_BUFFER the function stores a pointer to memory of its own in `text`, hence the
  // cast and the LocalFree. If no message is found, `text` stays null and the error carries only
  // `what`.
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = what;
  if (text != nullptr) {
    message += ": " + ansiToUtf8(text);
    LocalFree(text);
  }
  return failure(kind, message);
}

}  // namespace

Expected<std::optional<std::string>> Win32SystemFacts::systemDirectory() {
  std::string buffer(kSystemDirectoryBuffer, ' ');
  // On success the result excludes the NUL, so 143 characters is the longest path that fits the
  // 144-byte buffer.
  UINT result = GetSystemDirectoryA(buffer.data(), static_cast<UINT>(kSystemDirectoryBuffer));
  if (result == 0) return lastError("GetSystemDirectoryA");
  // Too small a buffer: the call answers the size it needs and writes nothing.
  if (result >= kSystemDirectoryBuffer) return std::optional<std::string>();
  return std::optional<std::string>(ansiToUtf8(buffer.substr(0, buffer.find('\0'))));
}

Expected<std::string> Win32SystemFacts::computerName() {
  std::string buffer(16, ' ');
  // Fifteen characters, the longest NetBIOS computer name, plus the NUL.
  DWORD size = 16;
  if (!GetComputerNameA(buffer.data(), &size)) return lastError("GetComputerNameA");
  // The buffer was filled with spaces, so a NUL found within it was written by the call.
  size_t end = buffer.find('\0');
  if (end == std::string::npos) return failure(ErrorKind::Failed, "GetComputerNameA: no name");
  return ansiToUtf8(buffer.substr(0, end));
}

Expected<std::uint64_t> Win32SystemFacts::millisecondsSinceBoot() {
  // GetTickCount wraps to 0 after 49.7 days; its 64-bit form does not.
  return static_cast<std::uint64_t>(GetTickCount64());
}

Status Win32SystemFacts::createDirectory(const std::string& path) {
  // The wide call accepts folder names that the ANSI code page cannot express.
  if (!CreateDirectoryW(toWide(path, CP_UTF8).c_str(), nullptr))
    return lastError("CreateDirectory");
  return Done{};
}

}  // namespace profiler
