#include "app/report_json.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <unordered_map>
#include <utility>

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

// The members of one JSON object, in the report's order. An ordered_json object finds a member by
// walking all of them; a damaged report may hold a million labels, so an index finds them here.
class Members {
 public:
  /// A label that appears again collects its values, in order, in an array.
  void add(const std::string& label, Json value) {
    auto [at, added] = index_.try_emplace(label, members_.size());
    if (added) {
      members_.emplace_back(label, std::move(value));
      return;
    }
    Json& earlier = members_[at->second].second;
    if (earlier.is_array()) {
      earlier.push_back(std::move(value));
    } else {
      earlier = Json::array({std::move(earlier), std::move(value)});
    }
  }
  /// The member of that label, made empty (null) when there is none yet.
  Json& operator[](const std::string& label) {
    auto [at, added] = index_.try_emplace(label, members_.size());
    if (added) members_.emplace_back(label, Json());
    return members_[at->second].second;
  }
  bool contains(const std::string& label) const { return index_.count(label) != 0; }
  void addAll(Members&& other) {
    for (auto& [label, value] : other.members_) add(label, std::move(value));
  }
  Json toJson() && {
    Json object = Json::object();
    auto& ordered = object.get_ref<Json::object_t&>();
    ordered.reserve(members_.size());
    for (auto& [label, value] : members_) ordered.emplace_back(std::move(label), std::move(value));
    return object;
  }

 private:
  std::vector<std::pair<std::string, Json>> members_;
  std::unordered_map<std::string, std::size_t> index_;
};

// A section's members, or the one line of text that stands for the section ("Not present.").
struct Section {
  Members members;
  std::optional<std::string> text;
};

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
Section labelledSection(const Lines& lines, bool captions, bool bios, Notes& skipped) {
  Section section;
  if (lines.size() == 1 && lines.front().text == "Not present.") {
    section.text = "Not present.";
    return section;
  }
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
    const std::string name(label);
    if (bios && isBiosListLabel(label) && !section.members.contains(name)) {
      value = Json::array({std::move(value)});
    }
    section.members.add(name, std::move(value));
  }
  return section;
}

// The typed texts: one line "Label:\tvalue" each, where a multi-line text goes on in the lines
// that follow. Only the name is one line for sure; a caption after it opens the next field.
// The first banner of a report whose personal details were hidden is followed by
// "Hidden:<TAB>kind, kind, ..." before the name: the kinds as an array of texts.
Section problemSection(const Lines& lines, bool firstBanner, Notes& skipped) {
  constexpr std::string_view kHidden = "Hidden:\t";
  Section section;
  std::size_t begin = 0;
  if (firstBanner && !lines.empty() && lines.front().text.substr(0, kHidden.size()) == kHidden) {
    Json kinds = Json::array();
    std::string_view rest = lines.front().text.substr(kHidden.size());
    while (!rest.empty()) {
      std::size_t comma = rest.find(',');
      std::string_view kind = rest.substr(0, comma);
      while (!kind.empty() && kind.front() == ' ') kind.remove_prefix(1);
      kind = trimRight(kind);
      if (!kind.empty()) kinds.push_back(std::string(kind));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    section.members["Hidden"] = std::move(kinds);
    begin = 1;
  }
  std::string field;  // the field the next plain line continues; empty after the name
  for (const Line& line : std::span(lines).subspan(begin)) {
    std::size_t tab = line.text.find('\t');
    std::string_view caption = tab != std::string_view::npos && tab > 0 && line.text[tab - 1] == ':'
                                   ? line.text.substr(0, tab - 1)
                                   : std::string_view();
    const bool known = caption == "Name" || caption == "Description" || caption == "Triggers";
    if (!caption.empty() && (known || field.empty())) {
      field = caption;
      section.members[field] = std::string(line.text.substr(tab + 1));
      if (caption == "Name") field.clear();
    } else if (!field.empty()) {
      section.members[field].get_ref<std::string&>().append("\n").append(line.text);
    } else if (!line.text.empty()) {
      skipped.push_back(lineNote(line.number, "no \"Label:<TAB>\" in front of the text; skipped"));
    }
  }
  return section;
}

// "Label = value" lines padded to one column, and "-----" dividers.
Section profileSection(const Lines& lines, Notes& skipped) {
  Section section;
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
    section.members.add(std::string(trimRight(line.text.substr(0, equals))), typedValue(value));
  }
  return section;
}

// Process names, one a line, and the closing count.
Section processSection(const Lines& lines) {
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
  Section section;
  section.members["Processes"] = std::move(names);
  if (count) section.members["Total Processes"] = std::move(*count);
  return section;
}

// "Name (Typ: 4)" -> the name and the type.
void addNameAndType(Members& item, const std::string& label, std::string_view text) {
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
Section mixerSection(const Lines& lines, Notes& skipped) {
  constexpr std::string_view kDestination = "Destination: ", kSource = "Source: ";
  struct Destination {
    Members fields;
    std::vector<Members> sources;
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
    std::vector<Members>& sources = destinations.back().sources;
    if (text.substr(0, kSource.size()) == kSource) {
      addNameAndType(sources.emplace_back(), "Source", text.substr(kSource.size()));
      continue;
    }
    std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos || indent == 0) {
      skipped.push_back(lineNote(line.number, "no \"Label: \" in this mixer line; skipped"));
      continue;
    }
    // Details of a source are indented deeper than those of its destination.
    Members& owner = indent > 2 && !sources.empty() ? sources.back() : destinations.back().fields;
    owner.add(std::string(text.substr(0, colon)), typedValue(text.substr(colon + 2)));
  }
  Json list = Json::array();
  for (Destination& destination : destinations) {
    Json sources = Json::array();
    for (Members& source : destination.sources) sources.push_back(std::move(source).toJson());
    destination.fields["Sources"] = std::move(sources);
    list.push_back(std::move(destination.fields).toJson());
  }
  Section section;
  section.members["Destinations"] = std::move(list);
  return section;
}

Section readSection(std::string_view title, const Lines& lines, bool firstBanner, Notes& skipped) {
  if (title == titleOf(banner::kProblemReport)) return problemSection(lines, firstBanner, skipped);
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

  // A banner that appears again continues its section, its labels gathered as within one.
  std::vector<std::pair<std::string, Section>> sections;
  std::unordered_map<std::string, std::size_t> sectionIndex;
  std::size_t banner = 0;
  while (banner < lines.size()) {
    std::size_t next = banner + 1;
    while (next < lines.size() && titleOf(lines[next].text).empty()) ++next;
    const std::string title(titleOf(lines[banner].text));
    Section section =
        readSection(title, sectionLines(lines, banner + 1, next), banner == 0, result.skipped);
    auto [at, added] = sectionIndex.try_emplace(title, sections.size());
    if (added) {
      sections.emplace_back(title, std::move(section));
    } else if (Section& earlier = sections[at->second].second; earlier.text || section.text) {
      earlier = std::move(section);
    } else {
      earlier.members.addAll(std::move(section.members));
    }
    banner = next;
  }
  Members document;
  for (auto& [title, section] : sections) {
    document[title] = section.text ? Json(*section.text) : std::move(section.members).toJson();
  }
  // Every report line ends with a line break: a last line without one was cut short.
  if (cutLine != 0) result.skipped.push_back(lineNote(cutLine, "the text ends inside this line"));
  result.json =
      std::move(document).toJson().dump(2, ' ', true, Json::error_handler_t::replace) + "\n";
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
