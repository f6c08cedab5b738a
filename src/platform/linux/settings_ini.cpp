/*
 * Splits INI text into sections and settings in one pass over views of the input, copying only
 * when a name or value is unescaped. Lines are cut at LF before any escape is decoded, so an
 * escaped line break inside a value cannot split its line. A setting goes to the section opened
 * last, which is why settings need a header before them.
 */
#include "platform/linux/settings_ini.h"

#include "common/ascii_case.h"

namespace profiler {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimBlanksAndTabs(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return equalsIgnoringAsciiCase(a, b);
}

std::string unescapeIniText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A backslash that ends the text has no partner to look at and is kept as it is.
    if (c != '\\' || i + 1 == text.size()) {
      out.push_back(c);
      continue;
    }
    switch (text[i + 1]) {
      case 't':
        out.push_back('\t');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case '\\':
        out.push_back('\\');
        break;
      default:
        out.push_back(c);
        continue;  // not an escape: keep the backslash, read on
    }
    // Steps over the second character of the pair, so backslash, backslash, t gives a backslash
    // and a plain t, not a TAB.
    ++i;
  }
  return out;
}

std::vector<IniSection> parseSettingsIni(std::string_view content) {
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
  std::vector<IniSection> sections;
  while (!content.empty()) {
    size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);

    std::string_view trimmed = trimBlanksAndTabs(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') continue;
    if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() >= 2) {
      // Everything between the outer brackets: a sound card's name may hold brackets itself.
      sections.push_back({unescapeIniText(trimmed.substr(1, trimmed.size() - 2)), {}});
      continue;
    }
    // Searches the untrimmed line, since trailing blanks belong to the value; only the first
    // equals sign splits, so a=b=c gives name a and value b=c.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || sections.empty()) continue;
    // Blanks around the name are layout; the value is kept to its last byte.
    sections.back().settings.push_back({unescapeIniText(trimBlanksAndTabs(line.substr(0, equals))),
                                        unescapeIniText(line.substr(equals + 1))});
  }
  return sections;
}

}  // namespace profiler
