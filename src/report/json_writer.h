#pragma once
// A JSON document written as it is made, in pieces of a bounded size, from text in the encoding
// a report was read in: the document of a large report is never held whole.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace profiler {

/// How the bytes of a text stand for characters.
enum class TextEncoding {
  Utf8,         ///< each byte that is no UTF-8 becomes the text "\xHH", as the report shows it
  Windows1252,  ///< the ANSI code page of Western Windows systems
};

/// How the document is laid out.
enum class JsonLayout {
  Indented,  ///< dump(2): one value a line, two blanks of indentation a level
  Compact,   ///< dump(): the whole document on one line, no blank after ':' or ','
};

/// Values go in order: key() then the member's value inside an object, values alone inside an
/// array. The layout is that of nlohmann::json's dump(2) with ensure_ascii, which the JSON of
/// earlier releases had: two blanks of indentation a level, "{}" and "[]" when empty, every
/// character outside printable ASCII as a \u escape (lowercase hexadecimal, UTF-16 surrogate
/// pairs beyond U+FFFF).
class JsonWriter {
 public:
  using Sink = std::function<void(std::string_view)>;

  /// `sink` receives the document in pieces of about 64 KiB, and must outlive the writer.
  JsonWriter(TextEncoding encoding, const Sink& sink, JsonLayout layout = JsonLayout::Indented);

  void beginObject() { open('{', '}'); }
  void beginArray() { open('[', ']'); }
  void end();
  /// A member's name; its value follows.
  void key(std::string_view name);
  void text(std::string_view value);
  /// A text in UTF-8 whatever the document's encoding (a file name, say).
  void utf8Text(std::string_view value);
  /// The lines of a text, each CR LF or LF between them as one line break.
  void lines(std::string_view value);
  /// A whole decimal number that fits 64 bits (no leading zeros or plus sign) as a number,
  /// "True" and "False" as Booleans, anything else as the text it is.
  void typed(std::string_view value);
  void null();
  void boolean(bool value);
  void number(std::int64_t value);
  /// Ends the document with a line break and hands over what is left.
  void finish();

 private:
  struct Level {
    char close;
    std::size_t count;
  };
  void open(char opening, char closing);
  void beforeValue();
  void quoted(std::string_view value, bool joinLines, TextEncoding encoding);
  void escaped(char32_t code);
  void flush();

  TextEncoding encoding_;
  JsonLayout layout_;
  const Sink& sink_;
  std::string buffer_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace profiler
