#include "platform/win32/text.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace profiler::win32 {
namespace {

// The Win32 conversion calls take int lengths; longer text is cut rather than overflowing.
int clampedLength(size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

// Two passes: the first call, without a buffer, returns the length needed, the second fills a
// string of that size. Empty input leaves early because the system call treats a length of zero as
// an error.
std::wstring wideFrom(std::string_view text, unsigned codePage) {
  if (text.empty()) return {};
  const int inLength = clampedLength(text.size());
  int length = MultiByteToWideChar(codePage, 0, text.data(), inLength, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), inLength, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring wideFromUtf8(std::string_view utf8) { return wideFrom(utf8, CP_UTF8); }

std::string utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int inLength = clampedLength(wide.size());
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), inLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), inLength, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::optional<std::string> ansiFromUtf8Exact(std::string_view utf8, unsigned codePage) {
  if (utf8.empty()) return std::string();
  // Text that is not UTF-8 has no exact form anywhere.
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), clampedLength(utf8.size()),
                          nullptr, 0) <= 0) {
    return std::nullopt;
  }
  // Already validated, so the bytes can be returned as they are. The calls below would not do for
  // this code page: Windows rejects the used-default argument with CP_UTF8.
  if (codePage == CP_UTF8) return std::string(utf8);
  std::wstring wide = wideFromUtf8(utf8);
  const int inLength = clampedLength(wide.size());
  BOOL usedDefault = FALSE;
  // Without WC_NO_BEST_FIT_CHARS, "ł" would quietly become "l" in code page 1252.
  int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), inLength, nullptr,
                                   0, nullptr, &usedDefault);
  // A replaced character already shows in the measuring pass, so no buffer is allocated for text
  // that has no exact form.
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string ansi(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), inLength, ansi.data(), length,
                      nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  return ansi;
}

// Tries the exact form first; only when that fails does it convert again with "?" as the
// replacement. In code page 1252 "ół" becomes "ó?".
std::string ansiFromUtf8Lossy(std::string_view utf8) {
  if (auto exact = ansiFromUtf8Exact(utf8, ansiCodePage())) return *exact;
  std::wstring wide = wideFromUtf8(utf8);
  const int inLength = clampedLength(wide.size());
  int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), inLength, nullptr, 0,
                                   "?", nullptr);
  if (length <= 0) return {};
  std::string ansi(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), inLength, ansi.data(), length, "?",
                      nullptr);
  return ansi;
}

std::string utf8FromAnsi(std::string_view ansi, unsigned codePage) {
  return utf8FromWide(wideFrom(ansi, codePage));
}

// The NUL check comes first because a NUL converts exactly and would pass the test below.
std::optional<std::string> ansiNameFromUtf8(std::string_view utf8) {
  if (utf8.find('\0') != std::string_view::npos) return std::nullopt;
  return ansiFromUtf8Exact(utf8, ansiCodePage());
}

// strnlen never reads past capacity, so the field needs no terminator: the bytes "AB", NUL, "x"
// with capacity 4 give "AB", and four letters without a NUL give all four.
std::string utf8FromAnsiField(const char* field, size_t capacity) {
  return utf8FromAnsi(std::string_view(field, strnlen(field, capacity)), ansiCodePage());
}

std::string utf8FromWideField(const wchar_t* field, size_t capacity) {
  return utf8FromWide(std::wstring_view(field, wcsnlen(field, capacity)));
}

unsigned ansiCodePage() { return GetACP(); }

}  // namespace profiler::win32
