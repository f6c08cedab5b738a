/*
 * Writes JSON piece by piece into a buffer and hands it to a sink in chunks. A stack of open
 * levels holds each closing character and the number of entries so far; from it and afterKey_,
 * beforeValue decides on commas, line breaks and indentation. Strings are decoded from the
 * report's encoding and written as pure ASCII. The caller must match each opened level with end(),
 * follow a key with one value and call finish() last; none of this is checked here.
 */
#include "report/json_writer.h"

#include <charconv>
#include <cstdint>

#include "common/utf8.h"
#include "common/visible_text.h"

namespace profiler {
namespace {

// A mark for flushing, not a cap: the size is tested before an append, so the buffer can grow past
// it.
constexpr std::size_t kChunk = 64 * 1024;

// A report written on Windows in its ANSI code page; the Western one is by far the most common.
// Bytes 0x80-0x9F differ from Latin-1; the five the code page leaves unassigned keep their value.
char32_t fromWindows1252(unsigned char c) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // 0x93 takes kHigh[19], U+201C; 0xE9 stays U+00E9.
  return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

// Accepts only integers that JSON would give back in the same spelling, so "007", "+5" and "-0"
// stay strings.
bool isCanonicalInteger(std::string_view text) {
  std::string_view digits = text.substr(text.rfind('-', 0) == 0 ? 1 : 0);
  if (digits.empty() || digits.size() > 19) return false;
  // The second test compares with the text including its sign, which refuses "-0" but lets "0"
  // pass.
  if (digits.front() == '0' && (digits.size() > 1 || digits.size() < text.size())) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  std::int64_t number = 0;
  // Nineteen digits can still overflow: 9223372036854775807 passes, one more does not.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

// Printable ASCII that JSON takes as it is.
bool isPlain(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

}  // namespace

JsonWriter::JsonWriter(TextEncoding encoding, const Sink& sink, JsonLayout layout)
    : encoding_(encoding), layout_(layout), sink_(sink) {
  buffer_.reserve(kChunk + 64);
}

// Needs an open level. The level is popped first, so the closing character is indented like the
// line that opened it; an empty level closes on the same line.
void JsonWriter::end() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.count > 0 && layout_ == JsonLayout::Indented) {
    buffer_.push_back('\n');
    buffer_.append(2 * levels_.size(), ' ');
  }
  buffer_.push_back(level.close);
}

// The key takes the comma and the indentation and counts as the entry; afterKey_ makes the value
// after it skip both.
void JsonWriter::key(std::string_view name) {
  beforeValue();
  quoted(name, false, encoding_);
  buffer_.append(layout_ == JsonLayout::Indented ? ": " : ":");
  afterKey_ = true;
}

void JsonWriter::text(std::string_view value) {
  beforeValue();
  quoted(value, false, encoding_);
}

void JsonWriter::utf8Text(std::string_view value) {
  beforeValue();
  quoted(value, false, TextEncoding::Utf8);
}

void JsonWriter::lines(std::string_view value) {
  beforeValue();
  quoted(value, true, encoding_);
}

// The match is exact: "true" in lower case is written as a string.
void JsonWriter::typed(std::string_view value) {
  beforeValue();
  if (value == "True") {
    buffer_.append("true");
  } else if (value == "False") {
    buffer_.append("false");
  } else if (isCanonicalInteger(value)) {
    buffer_.append(value);
  } else {
    quoted(value, false, encoding_);
  }
}

void JsonWriter::null() {
  beforeValue();
  buffer_.append("null");
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  buffer_.append(value ? "true" : "false");
}

void JsonWriter::number(std::int64_t value) {
  beforeValue();
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, error == std::errc() ? end : digits);
}

void JsonWriter::finish() {
  buffer_.push_back('\n');
  flush();
}

void JsonWriter::open(char opening, char closing) {
  // Must run before the push, so that the separator and the count belong to the enclosing level.
  beforeValue();
  buffer_.push_back(opening);
  levels_.push_back({closing, 0});
}

void JsonWriter::beforeValue() {
  if (buffer_.size() >= kChunk) flush();
  if (afterKey_) {
    afterKey_ = false;
  } else if (!levels_.empty()) {
    const bool first = levels_.back().count++ == 0;
    if (layout_ == JsonLayout::Compact) {
      if (!first) buffer_.push_back(',');
    } else {
      buffer_.append(first ? "\n" : ",\n");
      buffer_.append(2 * levels_.size(), ' ');
    }
  }
}

void JsonWriter::quoted(std::string_view value, bool joinLines, TextEncoding encoding) {
  buffer_.push_back('"');
  for (std::size_t i = 0; i < value.size();) {
    if (buffer_.size() >= kChunk) flush();  // one value may be as long as the whole text
    const auto c = static_cast<unsigned char>(value[i]);
    if (isPlain(c)) {
      std::size_t run = i + 1;
      // The run is capped so that a long plain value reaches the sink in pieces.
      while (run < value.size() && run - i < kChunk &&
             isPlain(static_cast<unsigned char>(value[run]))) {
        ++run;
      }
      buffer_.append(value.substr(i, run - i));
      i = run;
      continue;
    }
    if (joinLines && c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
      ++i;  // the LF that follows stands for the line break
      continue;
    }
    // Holds as it stands for the ASCII characters that need an escape.
    Utf8Char decoded{c, 1, true};
    if (c >= 0x80) {
      decoded = encoding == TextEncoding::Utf8 ? decodeUtf8(value, i)
                                               : Utf8Char{fromWindows1252(c), 1, true};
    }
    if (decoded.valid) {
      escaped(decoded.code);
    } else {
      // Kept as the report's writer shows such bytes ("\xE9"): two damaged names stay apart.
      for (char shown : visibleText(std::string(value.substr(i, decoded.length)))) {
        // The backslash of the shown form is escaped in turn, so a JSON reader gets the four
        // characters \xE9 back.
        escaped(static_cast<unsigned char>(shown));
      }
    }
    // The loop relies on a length of at least 1, for invalid bytes too.
    i += decoded.length;
  }
  buffer_.push_back('"');
}

void JsonWriter::escaped(char32_t code) {
  switch (code) {
    case '"':
      buffer_.append("\\\"");
      return;
    case '\\':
      buffer_.append("\\\\");
      return;
    case '\b':
      buffer_.append("\\b");
      return;
    case '\f':
      buffer_.append("\\f");
      return;
    case '\n':
      buffer_.append("\\n");
      return;
    case '\r':
      buffer_.append("\\r");
      return;
    case '\t':
      buffer_.append("\\t");
      return;
    default:
      break;
  }
  if (code >= 0x20 && code < 0x7F) {
    buffer_.push_back(static_cast<char>(code));
    return;
  }
  auto unit = [this](char32_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[] = {'\\',
                           'u',
                           kHex[(value >> 12) & 0xF],
                           kHex[(value >> 8) & 0xF],
                           kHex[(value >> 4) & 0xF],
                           kHex[value & 0xF]};
    buffer_.append(escape, sizeof escape);
  };
  if (code <= 0xFFFF) {
    unit(code);
  } else {  // a surrogate pair
    // 0xD7C0 is 0xD800 less 0x10000 >> 10. U+1F50A gives 0xD7C0 + 0x7D = 0xD83D and 0xDC00 + 0x10A
    // = 0xDD0A.
    unit(0xD7C0 + (code >> 10));
    unit(0xDC00 + (code & 0x3FF));
  }
}

// A chunk may end inside a string but not inside an escape. The buffer is cleared right after the
// call, so a sink must copy what it wants to keep.
void JsonWriter::flush() {
  if (buffer_.empty()) return;
  sink_(buffer_);
  buffer_.clear();
}

}  // namespace profiler
