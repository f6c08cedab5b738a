#include "app/report_json.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "common/number_format.h"
#include "common/report_banner.h"

namespace profiler {
namespace {

using Json = nlohmann::ordered_json;

struct Line {
  std::string_view text;
  std::size_t number;  // 1-based, as an editor shows it
};

std::string lineNote(std::size_t number, std::string_view what) {
  return "line " + decimal(static_cast<std::uint64_t>(number)) + ": " + std::string(what);
}

// --- Bytes to UTF-8 -------------------------------------------------------------------------

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80           ? 1
                         : (c >> 5) == 0x6  ? 2
                         : (c >> 4) == 0xE  ? 3
                         : (c >> 3) == 0x1E ? 4
                                            : 0;
    if (length == 0 || (length == 2 && c < 0xC2) || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return false;
    }
    if (length == 3) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0)) return false;
    }
    if (length == 4) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (c > 0xF4 || (c == 0xF0 && second < 0x90) || (c == 0xF4 && second >= 0x90)) return false;
    }
    i += length;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A report written on Windows in its ANSI code page; the Western one is by far the most common.
// Bytes 0x80-0x9F differ from Latin-1; the five the code page leaves unassigned keep their value.
std::string utf8FromWindows1252(std::string_view text) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    appendUtf8(out, c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c);
  }
  return out;
}

std::string asUtf8(std::string_view bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    // Written as UTF-8 on purpose; a damaged byte is replaced when the JSON is written.
    return std::string(bytes.substr(kByteOrderMark.size()));
  }
  if (isUtf8(bytes)) return std::string(bytes);
  return utf8FromWindows1252(bytes);
}

// --- Values ---------------------------------------------------------------------------------

bool isCanonicalInteger(std::string_view text) {
  std::string_view digits = text.substr(text.rfind('-', 0) == 0 ? 1 : 0);
  if (digits.empty() || digits.size() > 19) return false;
  if (digits.front() == '0' && (digits.size() > 1 || digits.size() < text.size())) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A value as machines want it: whole decimal numbers as numbers, the Boolean words as Booleans,
// anything else (units, leading zeros, other spellings) as the text it is.
Json typedValue(std::string_view text) {
  if (text == "True") return true;
  if (text == "False") return false;
  if (isCanonicalInteger(text)) {
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size()) return number;
  }
  return std::string(text);
}

// A label that appears again collects its values, in order, in an array.
void addValue(Json& object, const std::string& label, Json value) {
  auto found = object.find(label);
  if (found == object.end()) {
    object[label] = std::move(value);
  } else if (found->is_array()) {
    found->push_back(std::move(value));
  } else {
    *found = Json::array({std::move(*found), std::move(value)});
  }
}

std::string_view trimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view titleOf(std::string_view banner) {
  constexpr std::string_view kOpen = "***** ", kClose = " ******";
  if (banner.size() < kOpen.size() + kClose.size() + 1 || banner.substr(0, kOpen.size()) != kOpen ||
      banner.substr(banner.size() - kClose.size()) != kClose) {
    return {};
  }
  return banner.substr(kOpen.size(), banner.size() - kOpen.size() - kClose.size());
}

// --- Sections -------------------------------------------------------------------------------

using Lines = std::vector<Line>;
using Notes = std::vector<std::string>;

// The BIOS labels written once per element of an array property: always an array, even of one.
bool isBiosListLabel(std::string_view label) {
  return label == "BIOSVersion strings" || label == "Available Language" ||
         label == "Characteristic";
}

// "Label:\tvalue" lines (settings, System Info, BIOS). The colon that closes a caption is no part
// of its label where the section's lines are captions ("Total RAM:"); a setting keeps its name.
Json labelledSection(const Lines& lines, bool captions, bool bios, Notes& skipped) {
  if (lines.size() == 1 && lines.front().text == "Not present.") return "Not present.";
  Json section = Json::object();
  for (const Line& line : lines) {
    if (line.text.empty()) continue;
    std::size_t tab = line.text.find('\t');
    if (tab == std::string_view::npos) {
      skipped.push_back(lineNote(line.number, "no TAB between a label and its value; skipped"));
      continue;
    }
    std::string_view label = line.text.substr(0, tab);
    if (captions && !label.empty() && label.back() == ':') label.remove_suffix(1);
    Json value = typedValue(line.text.substr(tab + 1));
    if (bios && isBiosListLabel(label) && !section.contains(label)) {
      value = Json::array({std::move(value)});
    }
    addValue(section, std::string(label), std::move(value));
  }
  return section;
}

// The typed texts: one line "Label:\tvalue" each, where a multi-line text goes on in the lines
// that follow. Only the name is one line for sure; a caption after it opens the next field.
Json problemSection(const Lines& lines, Notes& skipped) {
  Json section = Json::object();
  std::string field;  // the field the next plain line continues; empty after the name
  for (const Line& line : lines) {
    std::size_t tab = line.text.find('\t');
    std::string_view caption = tab != std::string_view::npos && tab > 0 && line.text[tab - 1] == ':'
                                   ? line.text.substr(0, tab - 1)
                                   : std::string_view();
    const bool known = caption == "Name" || caption == "Description" || caption == "Triggers";
    if (!caption.empty() && (known || field.empty())) {
      field = caption;
      section[field] = std::string(line.text.substr(tab + 1));
      if (caption == "Name") field.clear();
    } else if (!field.empty()) {
      section[field].get_ref<std::string&>().append("\n").append(line.text);
    } else if (!line.text.empty()) {
      skipped.push_back(lineNote(line.number, "no \"Label:<TAB>\" in front of the text; skipped"));
    }
  }
  return section;
}

// "Label = value" lines padded to one column, and "-----" dividers.
Json profileSection(const Lines& lines, Notes& skipped) {
  Json section = Json::object();
  for (const Line& line : lines) {
    if (line.text.empty() || line.text.find_first_not_of('-') == std::string_view::npos) continue;
    std::size_t equals = line.text.find(" = ");
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = line.text.substr(equals + 3);
    } else if (line.text.size() >= 2 && line.text.substr(line.text.size() - 2) == " =") {
      equals = line.text.size() - 2;
    } else {
      skipped.push_back(lineNote(line.number, "no \" = \" between a label and its value; skipped"));
      continue;
    }
    addValue(section, std::string(trimRight(line.text.substr(0, equals))), typedValue(value));
  }
  return section;
}

// Process names, one a line, and the closing count.
Json processSection(const Lines& lines) {
  constexpr std::string_view kCount = "Total Processes: ";
  Json names = Json::array();
  std::optional<Json> count;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view text = lines[i].text;
    if (i + 1 == lines.size() && text.substr(0, kCount.size()) == kCount) {
      count = typedValue(text.substr(kCount.size()));
    } else {
      names.push_back(std::string(text));
    }
  }
  Json section = Json::object();
  section["Processes"] = std::move(names);
  if (count) section["Total Processes"] = std::move(*count);
  return section;
}

// "Name (Typ: 4)" -> the name and the type.
void addNameAndType(Json& item, const std::string& label, std::string_view text) {
  constexpr std::string_view kType = " (Typ: ";
  std::size_t type = text.rfind(kType);
  if (type != std::string_view::npos && text.back() == ')') {
    item[label] = std::string(text.substr(0, type));
    item["Typ"] =
        typedValue(text.substr(type + kType.size(), text.size() - type - kType.size() - 1));
  } else {
    item[label] = std::string(text);
  }
}

// The mixer listing: a destination line, its indented details, then its sources, each a line and
// deeper indented details.
Json mixerSection(const Lines& lines, Notes& skipped) {
  constexpr std::string_view kDestination = "Destination: ", kSource = "Source: ";
  struct Destination {
    Json fields = Json::object();
    Json sources = Json::array();
  };
  std::vector<Destination> destinations;
  for (const Line& line : lines) {
    if (line.text.empty()) continue;
    const std::size_t indent = line.text.find_first_not_of(' ');
    std::string_view text = line.text.substr(indent == std::string_view::npos ? 0 : indent);
    if (indent == 0 && text.substr(0, kDestination.size()) == kDestination) {
      destinations.emplace_back();
      addNameAndType(destinations.back().fields, "Destination", text.substr(kDestination.size()));
      continue;
    }
    if (destinations.empty()) {
      skipped.push_back(lineNote(line.number, "a mixer line before any destination; skipped"));
      continue;
    }
    Json& sources = destinations.back().sources;
    if (text.substr(0, kSource.size()) == kSource) {
      Json source = Json::object();
      addNameAndType(source, "Source", text.substr(kSource.size()));
      sources.push_back(std::move(source));
      continue;
    }
    std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos || indent == 0) {
      skipped.push_back(lineNote(line.number, "no \"Label: \" in this mixer line; skipped"));
      continue;
    }
    // Details of a source are indented deeper than those of its destination.
    Json& owner = indent > 2 && !sources.empty() ? sources.back() : destinations.back().fields;
    addValue(owner, std::string(text.substr(0, colon)), typedValue(text.substr(colon + 2)));
  }
  Json section = Json::object();
  Json& list = section["Destinations"] = Json::array();
  for (Destination& destination : destinations) {
    destination.fields["Sources"] = std::move(destination.sources);
    list.push_back(std::move(destination.fields));
  }
  return section;
}

Json sectionJson(std::string_view title, const Lines& lines, Notes& skipped) {
  if (title == titleOf(banner::kProblemReport)) return problemSection(lines, skipped);
  if (title == titleOf(banner::kSoundCardMixer)) return mixerSection(lines, skipped);
  if (title == titleOf(banner::kComputerProfile)) return profileSection(lines, skipped);
  if (title == titleOf(banner::kRunningProcesses)) return processSection(lines);
  return labelledSection(lines, title == titleOf(banner::kSystemInfo),
                         title == titleOf(banner::kBios), skipped);
}

// The lines between two banners, without the two empty lines that frame each banner.
Lines sectionLines(const Lines& all, std::size_t begin, std::size_t end) {
  for (int i = 0; i < 2 && begin < end && all[begin].text.empty(); ++i) ++begin;
  if (end < all.size() && end - begin >= 2 && all[end - 1].text.empty() &&
      all[end - 2].text.empty()) {
    end -= 2;
  }
  return Lines(all.begin() + static_cast<std::ptrdiff_t>(begin),
               all.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

ReportJson reportTextToJson(std::string_view bytes) {
  ReportJson result;
  const std::string text = asUtf8(bytes);

  Lines lines;
  std::size_t cutLine = 0;
  for (std::size_t start = 0, number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    const bool cut = end == std::string::npos;
    if (cut) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) {
      result.errorLine = number;
      result.error = lineNote(number, "holds a NUL byte: this is no text report");
      return result;
    }
    lines.push_back({line, number});
    if (cut) cutLine = number;
    start = end + 1;
  }
  if (lines.empty() || titleOf(lines.front().text).empty()) {
    result.errorLine = 1;
    result.error = lineNote(1, lines.empty() ? "the file is empty: a report begins with \"" +
                                                   std::string(banner::kProblemReport) + "\""
                                             : "a report begins with a banner such as \"" +
                                                   std::string(banner::kProblemReport) + "\"");
    return result;
  }

  Json document = Json::object();
  std::size_t banner = 0;
  while (banner < lines.size()) {
    std::size_t next = banner + 1;
    while (next < lines.size() && titleOf(lines[next].text).empty()) ++next;
    const std::string title(titleOf(lines[banner].text));
    Json section = sectionJson(title, sectionLines(lines, banner + 1, next), result.skipped);
    auto earlier = document.find(title);
    if (earlier != document.end() && earlier->is_object() && section.is_object()) {
      for (auto& [label, value] : section.items()) addValue(*earlier, label, value);
    } else {
      document[title] = std::move(section);
    }
    banner = next;
  }
  // Every report line ends with a line break: a last line without one was cut short.
  if (cutLine != 0) result.skipped.push_back(lineNote(cutLine, "the text ends inside this line"));
  result.json = document.dump(2, ' ', true, Json::error_handler_t::replace) + "\n";
  return result;
}

std::string jsonPathFor(std::string_view reportPath) {
  constexpr std::string_view kText = ".txt";
  std::string_view stem = reportPath;
  if (stem.size() >= kText.size() && stem.substr(stem.size() - kText.size()) == kText) {
    stem.remove_suffix(kText.size());
  }
  return std::string(stem) + ".json";
}

}  // namespace profiler
