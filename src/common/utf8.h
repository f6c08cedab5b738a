#pragma once
// UTF-8 read and written byte by byte, without a locale: one decoder for the whole program, so
// that what counts as a character is the same in a file name, a case fold and the JSON.

#include <cstddef>
#include <string>
#include <string_view>

namespace profiler {

/// One character of a text: its code point and how many bytes it takes.
struct Utf8Char {
  char32_t code = 0xFFFD;
  std::size_t length = 1;
  bool valid = false;
};

/// The character at `at` (< text.size()). Bytes that are no well-formed UTF-8 (overlong forms,
/// surrogates, past U+10FFFF, cut short) decode as one U+FFFD, `valid` false, as long as the
/// longest start of a sequence they form, and at least one byte ("maximal subparts").
Utf8Char decodeUtf8(std::string_view text, std::size_t at);

/// Whether every byte of `bytes` belongs to a well-formed UTF-8 sequence.
bool isUtf8(std::string_view bytes);

/// Appends the code point's UTF-8 form.
void appendUtf8(std::string& out, char32_t code);

}  // namespace profiler
