#pragma once
// Text at the Win32 edge: ANSI code page to UTF-8, and error numbers as text, without the C
// library's locale.

#include <windows.h>

#include <charconv>
#include <string>
#include <string_view>

namespace profiler::win32 {

inline std::string ansiToUtf8(std::string_view ansi) {
  if (ansi.empty()) return {};
  int length = static_cast<int>(ansi.size());
  int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  if (wide <= 0) return std::string(ansi);
  std::wstring utf16(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, utf16.data(), wide);
  int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string(ansi);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

inline std::string wideToUtf8(const wchar_t* text, size_t length) {
  if (length == 0) return {};
  int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), bytes, nullptr,
                      nullptr);
  return utf8;
}

/// "<what> failed, error <code>" for the --verbose log.
inline std::string failedWithCode(std::string_view what, unsigned long code) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
  return std::string(what) + " failed, error " + std::string(digits, end);
}

}  // namespace profiler::win32
