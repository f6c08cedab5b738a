#pragma once
// Text across the Win32 boundary. Inside, text is UTF-8; the wide ("W") calls take UTF-16 and the
// report file holds the ANSI code page. Every Win32 service converts through these helpers only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace profiler::win32 {

/// UTF-8 to UTF-16; a byte sequence that is not UTF-8 becomes U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);
/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);

/// The code page of the system's "A" calls (GetACP).
unsigned ansiCodePage();

/// The text in the given ANSI code page when every character has an exact form there (no
/// best-fit look-alikes, no '?'); nothing otherwise.
std::optional<std::string> ansiFromUtf8Exact(std::string_view utf8,
                                             unsigned codePage = ansiCodePage());
/// The text in the ANSI code page, a character without an exact form there as '?' (for prose an
/// "A" call shows, where a missing letter is better than no text).
std::string ansiFromUtf8Lossy(std::string_view utf8);
/// Text in the given ANSI code page to UTF-8.
std::string utf8FromAnsi(std::string_view ansi, unsigned codePage = ansiCodePage());

/// A name for an "A" call: nothing when a character has no exact form in the ANSI code page or the
/// text holds a NUL (the call would see a shorter name), as such a name names nothing.
std::optional<std::string> ansiNameFromUtf8(std::string_view utf8);
/// A text field of an "A" call's record, up to its first NUL (a text that fills the field has
/// none), as UTF-8.
std::string utf8FromAnsiField(const char* field, size_t capacity);
template <size_t N>
std::string utf8FromAnsiField(const char (&field)[N]) {
  return utf8FromAnsiField(field, N);
}
/// The same for a field of a wide ("W") call: every character kept, whatever the code page.
std::string utf8FromWideField(const wchar_t* field, size_t capacity);
template <size_t N>
std::string utf8FromWideField(const wchar_t (&field)[N]) {
  return utf8FromWideField(field, N);
}

}  // namespace profiler::win32
