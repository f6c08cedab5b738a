/*
 * Rewrites text so that characters which could break a line or spoil the encoding appear as
 * escapes. visibleText and validUtf8Text both go through shown and differ only in the flag that
 * says whether control characters count. shown has pieceAt classify the text piece by piece, then
 * copies each piece or writes it in hex.
 */
#include "common/visible_text.h"

#include <cstddef>
#include <string_view>

#include "common/utf8.h"

namespace profiler {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool isC0OrDel(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool isShownCodePoint(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

/// What starts at `at` and how it is written.
struct Piece {
  enum Kind { Kept, Bytes, CodePoint } kind;
  // Input bytes covered, at least 1, so both loops in shown always move on.
  std::size_t length;
  char32_t code = 0;
};

Piece pieceAt(std::string_view text, std::size_t at, bool controls) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return {controls && isC0OrDel(byte) ? Piece::Bytes : Piece::Kept, 1};
  const Utf8Char character = decodeUtf8(text, at);
  // Bytes that are not UTF-8 are shown one by one: the text stays valid, and each byte can be
  // told from the others.
  if (!character.valid) return {Piece::Bytes, character.length};
  if (controls && isShownCodePoint(character.code)) {
    return {Piece::CodePoint, character.length, character.code};
  }
  return {Piece::Kept, character.length};
}

// Writes the highest digit first and pads with zeros: 0x85 in four digits takes the shifts 12, 8,
// 4 and 0 and gives 0085.
void appendHex(std::string& out, unsigned value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kHexDigits[(value >> shift) & 0xF];
}

std::string shown(std::string text, bool controls) {
  // Most values hold nothing to show: find the first piece to show before building anything.
  std::size_t first = 0;
  while (first < text.size()) {
    const auto byte = static_cast<unsigned char>(text[first]);
    // Printable ASCII is kept in either mode, so it needs no call to pieceAt.
    if (byte >= 0x20 && byte < 0x7F) {
      ++first;
      continue;
    }
    const Piece piece = pieceAt(text, first, controls);
    if (piece.kind != Piece::Kept) break;
    first += piece.length;
  }
  if (first == text.size()) return text;

  // A view into text, which must stay unchanged until out is complete.
  std::string_view in(text);
  std::string out(in.substr(0, first));
  out.reserve(text.size() + 16);
  for (std::size_t at = first; at < in.size();) {
    const Piece piece = pieceAt(in, at, controls);
    switch (piece.kind) {
      case Piece::Kept:
        out.append(in.substr(at, piece.length));
        break;
      case Piece::Bytes:
        for (std::size_t i = 0; i < piece.length; ++i) {
          out += "\\x";
          appendHex(out, static_cast<unsigned char>(in[at + i]), 2);
        }
        break;
      case Piece::CodePoint:
        out += "\\u";
        // Four digits are enough, as the highest code point shown this way is U+2029.
        appendHex(out, static_cast<unsigned>(piece.code), 4);
        break;
    }
    at += piece.length;
  }
  return out;
}

}  // namespace

std::string visibleText(std::string text) { return shown(std::move(text), true); }

std::string validUtf8Text(std::string text) { return shown(std::move(text), false); }

std::string withoutLineBreaks(std::string text) {
  // Replaces in place, so a CR LF pair becomes two blanks and the length stays the same.
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace profiler
