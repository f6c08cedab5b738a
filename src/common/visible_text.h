#pragma once
// The guard between values from outside (the machine, the network) and the panels and report:
// a value shows its control characters as escapes, so it can never break or make a line, and its
// bytes that are no UTF-8 too, so that the report is always valid text.

#include <string>

namespace profiler {

/// The text with each control character shown as an escape instead of written: the bytes
/// 0x00-0x1F and 0x7F as "\xHH", the code points U+0080-U+009F, U+2028 and U+2029 as "\uHHHH",
/// and each byte that belongs to no well-formed UTF-8 sequence as "\xHH", hex digits upper-case,
/// so that the result is always valid UTF-8. Everything else stays as it is, backslashes
/// included. A text with nothing to show comes back unchanged.
std::string visibleText(std::string text);

/// The text with only its bytes that are no UTF-8 shown as "\xHH" (as visibleText shows them),
/// for a text whose line breaks and tabs are its own (a typed description).
std::string validUtf8Text(std::string text);

/// A typed text for a one-line field: each CR and each LF becomes one blank, nothing else changes.
std::string withoutLineBreaks(std::string text);

}  // namespace profiler
