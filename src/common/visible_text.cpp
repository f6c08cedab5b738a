#include "common/visible_text.h"

#include <cstddef>
#include <string_view>

namespace profiler {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// UTF-8 of U+0080-U+009F: C2 80 to C2 9F. Of U+2028 and U+2029: E2 80 A8 and E2 80 A9. Neither
// lead byte is ever a continuation byte, so a match found byte by byte is a whole character.
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kSeparatorLead = 0xE2;

bool isC0OrDel(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

/// The length of the escaped character starting at `at` (1 to 3 bytes), or 0 for none.
std::size_t controlLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(at);
  if (isC0OrDel(first)) return 1;
  if (first == kC1Lead && at + 1 < text.size() && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) {
    return 2;
  }
  if (first == kSeparatorLead && at + 2 < text.size() && byte(at + 1) == 0x80 &&
      (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)) {
    return 3;
  }
  return 0;
}

void appendHex(std::string& out, unsigned value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kHexDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string visibleText(std::string text) {
  // Most values hold nothing to show: find the first one before building anything.
  std::size_t first = 0;
  for (; first < text.size(); ++first) {
    auto byte = static_cast<unsigned char>(text[first]);
    if ((isC0OrDel(byte) || byte == kC1Lead || byte == kSeparatorLead) &&
        controlLength(text, first) != 0) {
      break;
    }
  }
  if (first == text.size()) return text;

  std::string_view in(text);
  std::string out(in.substr(0, first));
  out.reserve(text.size() + 16);
  for (std::size_t at = first; at < in.size();) {
    std::size_t length = controlLength(in, at);
    auto byte = static_cast<unsigned char>(in[at]);
    if (length == 0) {
      out += in[at];
      ++at;
      continue;
    }
    if (length == 1) {
      out += "\\x";
      appendHex(out, byte, 2);
    } else {
      unsigned codePoint = length == 2 ? static_cast<unsigned char>(in[at + 1])
                                       : 0x2000u | (static_cast<unsigned char>(in[at + 2]) & 0x3Fu);
      out += "\\u";
      appendHex(out, codePoint, 4);
    }
    at += length;
  }
  return out;
}

std::string withoutLineBreaks(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace profiler
