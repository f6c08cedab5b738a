#pragma once
// Text at the Win32 edge: UTF-8 inside, the ANSI code page in the "A" calls. Only the Win32
// service files include this.

#include <windows.h>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace profiler::win32 {

inline std::wstring widen(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  int size = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), size);
  return wide;
}

/// `lossy` (for the ANSI code page only) tells whether a character had no form there.
inline std::string narrow(const std::wstring& wide, UINT codePage, bool* lossy = nullptr) {
  if (lossy != nullptr) *lossy = false;
  if (wide.empty()) return {};
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultArg = (codePage == CP_UTF8 || lossy == nullptr) ? nullptr : &usedDefault;
  int length = static_cast<int>(wide.size());
  int size =
      WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, usedDefaultArg);
  if (size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), length, text.data(), size, nullptr, usedDefaultArg);
  if (lossy != nullptr) *lossy = usedDefault != FALSE;
  return text;
}

inline std::string ansiToUtf8(std::string_view ansi) {
  return narrow(widen(ansi, CP_ACP), CP_UTF8);
}

/// Nothing when the text holds a character the ANSI code page cannot: such a name names nothing.
inline std::optional<std::string> utf8ToAnsi(std::string_view utf8) {
  bool lossy = false;
  std::string ansi = narrow(widen(utf8, CP_UTF8), CP_ACP, &lossy);
  if (lossy || ansi.find('\0') != std::string::npos) return std::nullopt;
  return ansi;
}

/// The system's message for an error code, as UTF-8 without the trailing line break.
inline std::string errorText(DWORD code) {
  char* buffer = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length > 0 ? ansiToUtf8(std::string_view(buffer, length)) : std::string();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.empty()) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    text = "error " + std::string(digits, end);
  }
  return text;
}

/// A registry key open for reading, closed when it goes.
class RegistryKey {
 public:
  RegistryKey(HKEY root, const std::string& subkey) {
    result_ = RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key_);
    if (result_ != ERROR_SUCCESS) key_ = nullptr;
  }
  ~RegistryKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  HKEY get() const { return key_; }
  LONG openResult() const { return result_; }

 private:
  HKEY key_ = nullptr;
  LONG result_ = ERROR_SUCCESS;
};

}  // namespace profiler::win32
