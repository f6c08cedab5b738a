#pragma once
// Text across the Win32 boundary. Inside, text is UTF-8; the wide ("W") calls take UTF-16 and the
// report file holds the ANSI code page. Every Win32 service converts through these helpers only.

#include <optional>
#include <string>
#include <string_view>

namespace profiler::win32 {

/// UTF-8 to UTF-16; a byte sequence that is not UTF-8 becomes U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);
/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);

/// The text in the given ANSI code page when every character has an exact form there (no
/// best-fit look-alikes, no '?'); nothing otherwise.
std::optional<std::string> ansiFromUtf8Exact(std::string_view utf8, unsigned codePage);
/// Text in the given ANSI code page to UTF-8.
std::string utf8FromAnsi(std::string_view ansi, unsigned codePage);

/// The code page of the system's "A" calls (GetACP).
unsigned ansiCodePage();

}  // namespace profiler::win32
