#include "platform/locale_info_win32.h"

#include <windows.h>

#include <vector>

namespace profiler {
namespace {

// ANSI code page to UTF-8 through UTF-16. To be replaced by the shared text helpers.
std::optional<std::string> ansiToUtf8(const std::string& ansi) {
  if (ansi.empty()) return std::string();
  int wideLength =
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (wideLength <= 0) return std::nullopt;
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
                      wideLength);
  int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace

std::optional<std::string> Win32LocaleInfo::item(std::uint32_t lcType) {
  // A buffer of 100 NULs and a size of 99: the last character always stays a terminator.
  char buffer[100] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, static_cast<LCTYPE>(lcType), buffer,
                     static_cast<int>(kLocaleItemMaxChars + 1)) == 0) {
    return std::nullopt;
  }
  return ansiToUtf8(std::string(buffer));
}

}  // namespace profiler
