#include "app/report_json.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "app/json_writer.h"
#include "common/number_format.h"
#include "common/report_banner.h"

namespace profiler {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::string lineNote(std::size_t number, std::string_view what) {
  return "line " + decimal(static_cast<std::uint64_t>(number)) + ": " + std::string(what);
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return trimRight(text);
}

// --- Lines ----------------------------------------------------------------------------------

// Lines text[begin, end), the first one numbered `number` (1-based, as an editor shows it).
// `begin` and `end` are where lines start, or the text's end.
struct Range {
  std::size_t begin;
  std::size_t end;
  std::size_t number;
};

struct Line {
  std::string_view text;  // without its CR LF or LF
  std::size_t begin;
  std::size_t next;  // where the next line begins
  std::size_t number;
};

std::string_view withoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

class Lines {
 public:
  Lines(std::string_view text, Range range)
      : text_(text), at_(range.begin), end_(range.end), number_(range.number) {}
  bool next(Line& line) {
    if (at_ >= end_) return false;
    const void* found = std::memchr(text_.data() + at_, '\n', end_ - at_);
    const std::size_t stop =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : end_;
    line = {withoutCr(text_.substr(at_, stop - at_)), at_, found ? stop + 1 : end_, number_++};
    at_ = line.next;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_, end_, number_;
};

// The line that begins at `at`.
std::string_view lineAt(std::string_view text, std::size_t at) {
  const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
  const std::size_t stop =
      found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
  return withoutCr(text.substr(at, stop - at));
}

// Where the line after the one that begins at `at` begins (the text's end after the last one).
std::size_t nextLineAt(std::string_view text, std::size_t at) {
  const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1
               : text.size();
}

// Where the line that ends at `end` (a line's beginning, or the text's end) begins.
std::size_t lineBefore(std::string_view text, std::size_t end) {
  if (end > 0 && text[end - 1] == '\n') --end;
  if (end == 0) return 0;
  const std::size_t newline = text.rfind('\n', end - 1);
  return newline == kNone ? 0 : newline + 1;
}

std::size_t lineBreaks(std::string_view text, std::size_t begin, std::size_t end) {
  return static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                             text.begin() + static_cast<std::ptrdiff_t>(end),
                                             '\n'));
}

// The lines of a section without the two empty lines that follow its banner and the two that
// come before the next banner.
Range framed(std::string_view text, Range range, bool bannerFollows) {
  for (int i = 0; i < 2 && range.begin < range.end && lineAt(text, range.begin).empty(); ++i) {
    range.begin = std::min(range.end, nextLineAt(text, range.begin));
    ++range.number;
  }
  if (bannerFollows && range.begin < range.end) {
    const std::size_t last = lineBefore(text, range.end);
    if (last > range.begin && lineAt(text, last).empty()) {
      const std::size_t before = lineBefore(text, last);
      if (before >= range.begin && lineAt(text, before).empty()) range.end = before;
    }
  }
  return range;
}

// What a line of a range holds when the range is that one line, else nothing.
std::optional<std::string_view> onlyLine(std::string_view text, Range range) {
  Lines lines(text, range);
  Line line{}, more{};
  if (!lines.next(line) || lines.next(more)) return std::nullopt;
  return line.text;
}

// A text given as lines: the last line's break is no part of it.
std::string_view linesText(std::string_view text, std::size_t begin, std::size_t end) {
  std::string_view value = text.substr(begin, end - begin);
  if (!value.empty() && value.back() == '\n') value.remove_suffix(1);
  return withoutCr(value);
}

// --- Notes ----------------------------------------------------------------------------------

class Notes {
 public:
  void skip(std::size_t number, std::string_view why) {
    if (named_.size() < kNamedSkippedLines) {
      named_.push_back(lineNote(number, why));
    } else {
      ++unnamed_;
    }
  }
  std::vector<std::string> take(std::size_t cutLine) && {
    if (unnamed_ > 0) {
      named_.push_back("and " + decimal(static_cast<std::uint64_t>(unnamed_)) + " more " +
                       (unnamed_ == 1 ? "line" : "lines") + " skipped, not named one by one");
    }
    // Every report line ends with a line break: a last line without one was cut short.
    if (cutLine != 0) named_.push_back(lineNote(cutLine, "the text ends inside this line"));
    return std::move(named_);
  }

 private:
  std::vector<std::string> named_;
  std::size_t unnamed_ = 0;
};

// --- Members --------------------------------------------------------------------------------

// Writes the members of lines labelled one a line (`lines` holds where each line begins): in the
// order their labels first appear, a label that appears again gathering its values, in order, in
// an array. Sorting keeps it to the four bytes a line already holds, whatever the labels are.
template <typename LabelOf, typename WriteValue>
void writeMembers(JsonWriter& json, std::vector<std::uint32_t>& lines, const LabelOf& labelOf,
                  const WriteValue& writeValue, bool (*alwaysArray)(std::string_view) = nullptr) {
  auto before = [&](std::uint32_t a, std::uint32_t b) {
    const int order = labelOf(a).compare(labelOf(b));
    return order != 0 ? order < 0 : a < b;
  };
  // Lines of one label, or of labels in their order, are sorted already.
  if (!std::is_sorted(lines.begin(), lines.end(), before)) {
    std::sort(lines.begin(), lines.end(), before);
  }
  auto sameLabel = [&](std::size_t i) { return labelOf(lines[i]) == labelOf(lines[i - 1]); };
  std::size_t labels = lines.empty() ? 0 : 1;
  for (std::size_t i = 1; i < lines.size(); ++i) labels += sameLabel(i) ? 0 : 1;
  std::vector<std::uint32_t> firsts;  // where each label's lines begin in `lines`
  firsts.reserve(labels);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 0 || !sameLabel(i)) firsts.push_back(static_cast<std::uint32_t>(i));
  }
  std::sort(firsts.begin(), firsts.end(),
            [&](std::uint32_t a, std::uint32_t b) { return lines[a] < lines[b]; });
  for (std::uint32_t first : firsts) {
    std::size_t last = first + 1;
    while (last < lines.size() && sameLabel(last)) ++last;
    const std::string_view label = labelOf(lines[first]);
    json.key(label);
    if (last - first == 1 && !(alwaysArray && alwaysArray(label))) {
      writeValue(lines[first]);
      continue;
    }
    json.beginArray();
    for (std::size_t i = first; i < last; ++i) writeValue(lines[i]);
    json.end();
  }
}

// --- Sections -------------------------------------------------------------------------------

enum class Reader { Header, Settings, Mixer, Profile, SystemInfo, Processes, Bios, Unknown };

struct Known {
  std::string_view banner;
  Reader reader;
};

// The sections in the order CreateProblemFile writes them; any of them but the first may be
// missing.
constexpr Known kOrder[] = {
    {banner::kProblemReport, Reader::Header},
    {banner::kQuellarIISettings, Reader::Settings},
    {banner::kQuellarIISoundCard, Reader::Settings},
    {banner::kQuellar1Settings, Reader::Settings},
    {banner::kSoundCardMixer, Reader::Mixer},
    {banner::kComputerProfile, Reader::Profile},
    {banner::kSystemInfo, Reader::SystemInfo},
    {banner::kRunningProcesses, Reader::Processes},
    {banner::kBios, Reader::Bios},
};
constexpr std::size_t kSystemInfoPlace = 6, kProcessesPlace = 7, kBiosPlace = 8;

// A banner's title; empty when the line is no banner. A banner holds no TAB, while every line of
// a settings section does: a setting can never pass for one.
std::string_view titleOf(std::string_view line) {
  constexpr std::string_view kOpen = "***** ", kClose = " ******";
  if (line.size() < kOpen.size() + kClose.size() + 1 || !startsWith(line, kOpen) ||
      line.substr(line.size() - kClose.size()) != kClose ||
      line.find('\t') != std::string_view::npos) {
    return {};
  }
  return line.substr(kOpen.size(), line.size() - kOpen.size() - kClose.size());
}

std::optional<std::size_t> placeOf(std::string_view title) {
  for (std::size_t i = 0; i < std::size(kOrder); ++i) {
    if (title == titleOf(kOrder[i].banner)) return i;
  }
  return std::nullopt;
}

// Where the last line that is `banner` in text[from, to) begins.
std::optional<std::size_t> lastBanner(std::string_view text, std::string_view banner,
                                      std::size_t from, std::size_t to) {
  const std::string_view area = text.substr(0, to);
  for (std::size_t before = to; before > from;) {
    const std::size_t found = area.rfind(banner, before - 1);
    if (found == kNone || found < from) break;
    if ((found == 0 || text[found - 1] == '\n') && lineAt(text, found) == banner) return found;
    before = found;
  }
  return std::nullopt;
}

// Two parts of a report hold lines that anyone chooses: the typed texts of the first section
// and the names of the running processes (on Linux, any program file's name). Neither can end
// at the first line that looks like the next banner, so they are found from the outside in.
// The process list comes last but for the BIOS section, whose lines all hold a TAB and so no
// banner: it begins at the report's last BIOS banner. Going back from there, a process name
// holds no TAB (it shows its control characters) while the System Info lines before it do; the
// list begins at the first Running Processes banner in that run of lines without a TAB.
std::optional<std::size_t> processListBanner(std::string_view text, std::size_t from) {
  const std::string_view processes = kOrder[kProcessesPlace].banner;
  std::size_t end =
      lastBanner(text, kOrder[kBiosPlace].banner, from, text.size()).value_or(text.size());
  std::optional<std::size_t> found;
  while (end > from) {
    const std::size_t begin = lineBefore(text, end);
    const std::string_view line = lineAt(text, begin);
    if (begin < from || line.find('\t') != std::string_view::npos) break;
    if (line == processes) found = begin;
    end = begin;
  }
  return found;
}

// Where the typed texts end: at the last banner of the section written next (the user may type
// any banner, but only before the real one), looked for before the process list.
std::size_t headerEnd(std::string_view text, std::size_t from) {
  const std::optional<std::size_t> processes = processListBanner(text, from);
  const std::size_t limit = processes.value_or(text.size());
  for (std::size_t place = 1; place <= kSystemInfoPlace; ++place) {
    if (auto at = lastBanner(text, kOrder[place].banner, from, limit)) return *at;
  }
  if (processes) return *processes;
  return lastBanner(text, kOrder[kBiosPlace].banner, from, text.size()).value_or(text.size());
}

// The titles of the banners the reader does not know that were read so far: a hash table of
// where their lines begin, so that a text of a million banners takes a few bytes for each.
class TitleSet {
 public:
  explicit TitleSet(std::string_view text) : text_(text), slots_(16, kEmpty) {}
  /// The title of the banner whose line begins there.
  void insert(std::size_t lineBegin) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    const std::size_t slot = slotOf(titleOf(lineAt(text_, lineBegin)));
    if (slots_[slot] != kEmpty) return;
    slots_[slot] = static_cast<std::uint32_t>(lineBegin);
    ++size_;
  }
  bool contains(std::string_view title) const { return slots_[slotOf(title)] != kEmpty; }

 private:
  static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();
  // The slot that holds the title, or the empty one where it would go.
  std::size_t slotOf(std::string_view title) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>()(title) & mask;;
         slot = (slot + 1) & mask) {
      if (slots_[slot] == kEmpty || titleOf(lineAt(text_, slots_[slot])) == title) return slot;
    }
  }
  void grow() {
    std::vector<std::uint32_t> old(2 * slots_.size(), kEmpty);
    old.swap(slots_);
    for (std::uint32_t begin : old) {
      if (begin != kEmpty) slots_[slotOf(titleOf(lineAt(text_, begin)))] = begin;
    }
  }

  std::string_view text_;
  std::vector<std::uint32_t> slots_;
  std::size_t size_ = 0;
};

// The BIOS labels written once per element of an array property: always an array, even of one.
bool isBiosListLabel(std::string_view label) {
  return label == "BIOSVersion strings" || label == "Available Language" ||
         label == "Characteristic";
}

// "Label:\tvalue" lines (settings, System Info, BIOS). The colon that closes a caption is no part
// of its label where the section's lines are captions ("Total RAM:"); a setting keeps its name.
void writeLabelled(JsonWriter& json, std::string_view text, Range body, Reader reader,
                   Notes& notes) {
  if (onlyLine(text, body) == "Not present.") {
    json.text("Not present.");
    return;
  }
  std::size_t count = 0;
  Line line{};
  for (Lines lines(text, body); lines.next(line);) {
    if (line.text.empty()) continue;
    if (line.text.find('\t') == std::string_view::npos) {
      notes.skip(line.number, "no TAB between a label and its value; skipped");
    } else {
      ++count;
    }
  }
  std::vector<std::uint32_t> labelled;
  labelled.reserve(count);
  for (Lines lines(text, body); lines.next(line);) {
    if (line.text.find('\t') != std::string_view::npos) {
      labelled.push_back(static_cast<std::uint32_t>(line.begin));
    }
  }
  const bool captions = reader == Reader::SystemInfo;
  auto labelOf = [&](std::uint32_t at) {
    std::string_view label = text.substr(at, text.find('\t', at) - at);
    if (captions && !label.empty() && label.back() == ':') label.remove_suffix(1);
    return label;
  };
  auto writeValue = [&](std::uint32_t at) {
    const std::string_view whole = lineAt(text, at);
    json.typed(whole.substr(whole.find('\t') + 1));
  };
  json.beginObject();
  writeMembers(json, labelled, labelOf, writeValue,
               reader == Reader::Bios ? isBiosListLabel : nullptr);
  json.end();
}

// "Label = value" lines padded to one column, and "-----" dividers.
void writeProfile(JsonWriter& json, std::string_view text, Range body, Notes& notes) {
  // Where " = " or a closing " =" stands in a line, or nothing.
  auto equalsIn = [](std::string_view line) -> std::size_t {
    const std::size_t equals = line.find(" = ");
    if (equals != kNone) return equals;
    return line.size() >= 2 && line.substr(line.size() - 2) == " =" ? line.size() - 2 : kNone;
  };
  auto isDivider = [](std::string_view line) {
    return line.empty() || line.find_first_not_of('-') == kNone;
  };
  std::size_t count = 0;
  Line line{};
  for (Lines lines(text, body); lines.next(line);) {
    if (isDivider(line.text)) continue;
    if (equalsIn(line.text) == kNone) {
      notes.skip(line.number, "no \" = \" between a label and its value; skipped");
    } else {
      ++count;
    }
  }
  std::vector<std::uint32_t> labelled;
  labelled.reserve(count);
  for (Lines lines(text, body); lines.next(line);) {
    if (!isDivider(line.text) && equalsIn(line.text) != kNone) {
      labelled.push_back(static_cast<std::uint32_t>(line.begin));
    }
  }
  auto labelOf = [&](std::uint32_t at) {
    const std::string_view whole = lineAt(text, at);
    return trimRight(whole.substr(0, equalsIn(whole)));
  };
  auto writeValue = [&](std::uint32_t at) {
    const std::string_view whole = lineAt(text, at);
    const std::size_t equals = equalsIn(whole);
    json.typed(equals + 3 <= whole.size() ? whole.substr(equals + 3) : std::string_view());
  };
  json.beginObject();
  writeMembers(json, labelled, labelOf, writeValue);
  json.end();
}

// Process names, one a line, and the closing count.
void writeProcesses(JsonWriter& json, std::string_view text, Range body) {
  constexpr std::string_view kCount = "Total Processes: ";
  json.beginObject();
  json.key("Processes");
  json.beginArray();
  std::optional<std::string_view> count;
  Line line{};
  for (Lines lines(text, body); lines.next(line);) {
    if (line.next >= body.end && startsWith(line.text, kCount)) {
      count = line.text.substr(kCount.size());
    } else {
      json.text(line.text);
    }
  }
  json.end();
  if (count) {
    json.key("Total Processes");
    json.typed(*count);
  }
  json.end();
}

// "Name (Typ: 4)" -> the name and the type.
void writeNameAndType(JsonWriter& json, std::string_view label, std::string_view text) {
  constexpr std::string_view kType = " (Typ: ";
  const std::size_t type = text.rfind(kType);
  json.key(label);
  if (type != kNone && text.back() == ')') {
    json.text(text.substr(0, type));
    json.key("Typ");
    json.typed(text.substr(type + kType.size(), text.size() - type - kType.size() - 1));
  } else {
    json.text(text);
  }
}

// The mixer listing: a destination line, its indented details, then its sources, each a line and
// deeper indented details.
class MixerReader {
 public:
  MixerReader(JsonWriter& json, std::string_view text, Notes& notes)
      : json_(json), text_(text), notes_(notes) {}

  void write(Range body) {
    json_.beginObject();
    json_.key("Destinations");
    json_.beginArray();
    Lines lines(text_, body);
    Line line{};
    bool more = lines.next(line);
    for (; more && kindOf(line, false, false, true) != Kind::Destination; more = lines.next(line)) {
    }
    while (more) {
      // One destination: its own details and any notes first, then its sources.
      const Line destination = line;
      details_.clear();
      bool sourceSeen = false;
      while ((more = lines.next(line))) {
        const Kind kind = kindOf(line, true, sourceSeen, true);
        if (kind == Kind::Destination) break;
        if (kind == Kind::Source) sourceSeen = true;
        if (kind == Kind::DestinationDetail) details_.push_back(labelBegin(line));
      }
      writeDestination(destination, Range{destination.next, more ? line.begin : body.end,
                                          destination.number + 1});
    }
    json_.end();
    json_.end();
  }

 private:
  enum class Kind { Empty, Destination, Source, DestinationDetail, SourceDetail, Skipped };
  static constexpr std::string_view kDestination = "Destination: ", kSource = "Source: ";

  // What a line is; a line that is left out is noted when `note` says so.
  Kind kindOf(const Line& line, bool inDestination, bool sourceSeen, bool note) {
    if (line.text.empty()) return Kind::Empty;
    const std::size_t indent = line.text.find_first_not_of(' ');
    const std::string_view text = line.text.substr(indent == kNone ? 0 : indent);
    if (indent == 0 && startsWith(text, kDestination)) return Kind::Destination;
    const char* why = nullptr;
    Kind kind = Kind::Skipped;
    const std::size_t colon = text.find(": ");
    if (!inDestination) {
      why = "a mixer line before any destination; skipped";
    } else if (startsWith(text, kSource)) {
      kind = Kind::Source;
    } else if (colon == kNone || indent == 0) {
      why = "no \"Label: \" in this mixer line; skipped";
    } else {
      // Details of a source are indented deeper than those of its destination.
      kind = indent > 2 && sourceSeen ? Kind::SourceDetail : Kind::DestinationDetail;
      const std::string_view label = text.substr(0, colon);
      if (label == "Typ" || label == (kind == Kind::SourceDetail ? "Source" : "Destination") ||
          (kind == Kind::DestinationDetail && label == "Sources")) {
        kind = Kind::Skipped;
        why = "the line above that names a destination or source holds this label; skipped";
      }
    }
    if (kind == Kind::Skipped && note) notes_.skip(line.number, why);
    return kind;
  }

  void writeDestination(const Line& destination, Range rest) {
    json_.beginObject();
    writeNameAndType(json_, "Destination", destination.text.substr(kDestination.size()));
    writeDetails(details_);
    json_.key("Sources");
    json_.beginArray();
    std::string_view source;  // the line that names the source being read
    bool sourceSeen = false;
    Line line{};
    for (Lines lines(text_, rest); lines.next(line);) {
      const Kind kind = kindOf(line, true, sourceSeen, false);
      if (kind == Kind::Source) {
        if (sourceSeen) writeSource(source);
        source = line.text;
        sourceDetails_.clear();
        sourceSeen = true;
      } else if (kind == Kind::SourceDetail) {
        sourceDetails_.push_back(labelBegin(line));
      }
    }
    if (sourceSeen) writeSource(source);
    json_.end();
    json_.end();
  }

  void writeSource(std::string_view source) {
    json_.beginObject();
    const std::string_view text = source.substr(source.find_first_not_of(' '));
    writeNameAndType(json_, "Source", text.substr(kSource.size()));
    writeDetails(sourceDetails_);
    json_.end();
  }

  // Where a detail's label begins, after its indentation.
  static std::uint32_t labelBegin(const Line& line) {
    return static_cast<std::uint32_t>(line.begin + line.text.find_first_not_of(' '));
  }

  // `labels` holds where each detail's label begins; ": " ends it.
  void writeDetails(std::vector<std::uint32_t>& labels) {
    auto labelOf = [&](std::uint32_t at) { return text_.substr(at, text_.find(": ", at) - at); };
    writeMembers(json_, labels, labelOf, [&](std::uint32_t at) {
      json_.typed(lineAt(text_, at).substr(labelOf(at).size() + 2));
    });
  }

  JsonWriter& json_;
  std::string_view text_;
  Notes& notes_;
  std::vector<std::uint32_t> details_, sourceDetails_;
};

// The typed texts, in the order the report writes them: "Name:\t" and the name on one line,
// "Description:\t" and "Triggers:\t", each followed by the lines of a text that may hold any
// line at all. Only the line right under the report's first banner can be
// "Hidden:\tkind, kind, ...; note" (a report whose personal details were hidden).
// Lines before the description's caption are the machine's, as the name holds no line break.
void writeHeader(JsonWriter& json, std::string_view text, Range body, Notes& notes) {
  constexpr std::string_view kHidden = "Hidden:\t", kName = "Name:\t",
                             kDescription = "Description:\t", kTriggers = "Triggers:\t";
  std::optional<std::string_view> hidden, name;                         // their values
  std::size_t nameLine = kNone, description = kNone, triggers = kNone;  // where their lines begin
  Range unclaimed = body;  // lines that no field takes, from the first one that could be typed
  Line line{};
  for (Lines lines(text, body); lines.next(line);) {
    if (line.begin == body.begin && startsWith(line.text, kHidden)) {
      hidden = line.text.substr(kHidden.size());
      unclaimed = {line.next, body.end, line.number + 1};
    } else if (startsWith(line.text, kName) && !name && description == kNone && triggers == kNone) {
      name = line.text.substr(kName.size());
      nameLine = line.begin;
    } else if (description == kNone && startsWith(line.text, kDescription)) {
      // Nothing typed comes before the description's caption: the first one is the real one.
      description = line.begin;
      triggers = kNone;
    } else if (startsWith(line.text, kTriggers)) {
      // A typed text may hold a line like the triggers' caption, but only before the real one.
      triggers = line.begin;
    }
  }
  unclaimed.end = std::min({description, triggers, body.end});
  for (Lines lines(text, unclaimed); lines.next(line);) {
    if (!line.text.empty() && line.begin != nameLine) {
      notes.skip(line.number, "no \"Label:<TAB>\" in front of the text; skipped");
    }
  }

  json.beginObject();
  if (hidden) {
    // "kind, kind, ..." and, after a semicolon, a note on what was hidden.
    const std::string_view rest = *hidden;
    const std::size_t semicolon = rest.find(';');
    const std::string_view kinds = rest.substr(0, semicolon);
    json.key("Hidden");
    json.beginArray();
    for (std::size_t at = 0; at <= kinds.size();) {
      const std::size_t comma = std::min(kinds.find(',', at), kinds.size());
      const std::string_view kind = trimBlanks(kinds.substr(at, comma - at));
      if (!kind.empty()) json.text(kind);
      at = comma + 1;
    }
    json.end();
    if (semicolon != kNone) {
      json.key("Hidden Note");
      json.text(trimBlanks(rest.substr(semicolon + 1)));
    }
  }
  if (name) {
    json.key("Name");
    json.text(*name);
  }
  if (description != kNone) {
    json.key("Description");
    json.lines(linesText(text, description + kDescription.size(), std::min(triggers, body.end)));
  }
  if (triggers != kNone) {
    json.key("Triggers");
    json.lines(linesText(text, triggers + kTriggers.size(), body.end));
  }
  json.end();
}

}  // namespace

ReportReading writeReportJson(std::string_view bytes, const JsonSink& write) {
  ReportReading result;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Written as UTF-8 on purpose after a byte-order mark: a damaged byte there is replaced.
  const bool marked = startsWith(bytes, kByteOrderMark);
  const std::string_view text = bytes.substr(marked ? kByteOrderMark.size() : 0);
  auto fail = [&](std::size_t number, const std::string& why) {
    result.errorLine = number;
    result.error = lineNote(number, why);
    return result;
  };
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
    return fail(1, "the text is far larger than any report");
  }
  if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
    return fail(1 + lineBreaks(text, 0, at), "holds a NUL byte: this is no text report");
  }
  if (text.empty()) {
    return fail(1, "the file is empty: a report begins with \"" +
                       std::string(banner::kProblemReport) + "\"");
  }
  if (titleOf(lineAt(text, 0)).empty()) {
    return fail(
        1, "a report begins with a banner such as \"" + std::string(banner::kProblemReport) + "\"");
  }

  JsonWriter json(marked || isUtf8(text) ? TextEncoding::Utf8 : TextEncoding::Windows1252, write);
  Notes notes;
  TitleSet unknownTitles(text);
  // The place in kOrder of the last known section: a known banner counts only after it.
  std::size_t place = 0;
  std::size_t at = 0, number = 1;  // the banner's line
  json.beginObject();
  for (;;) {
    const std::string_view title = titleOf(lineAt(text, at));
    const std::optional<std::size_t> known = placeOf(title);
    const Reader reader = known ? kOrder[*known].reader : Reader::Unknown;
    if (known) {
      place = *known;
    } else {
      unknownTitles.insert(at);
    }
    Range body{nextLineAt(text, at), text.size(), number + 1};
    if (reader == Reader::Header) {
      body.end = headerEnd(text, body.begin);
    } else if (reader == Reader::Processes) {
      body.end = lastBanner(text, kOrder[kBiosPlace].banner, body.begin, text.size())
                     .value_or(text.size());
    } else {
      // The machine's lines hold no banner: the next one in the report's order ends the section.
      Line line{};
      for (Lines lines(text, body); lines.next(line);) {
        const std::string_view next = titleOf(line.text);
        if (next.empty()) continue;
        const std::optional<std::size_t> nextPlace = placeOf(next);
        if (nextPlace ? *nextPlace > place : !unknownTitles.contains(next)) {
          body.end = line.begin;
          break;
        }
      }
    }
    const bool bannerFollows = body.end < text.size();
    const Range lines = framed(text, body, bannerFollows);
    json.key(title);
    switch (reader) {
      case Reader::Header:
        writeHeader(json, text, lines, notes);
        break;
      case Reader::Mixer:
        MixerReader(json, text, notes).write(lines);
        break;
      case Reader::Profile:
        writeProfile(json, text, lines, notes);
        break;
      case Reader::Processes:
        writeProcesses(json, text, lines);
        break;
      default:
        writeLabelled(json, text, lines, reader, notes);
        break;
    }
    if (!bannerFollows) break;
    number = body.number + lineBreaks(text, body.begin, body.end);
    at = body.end;
  }
  json.end();
  json.finish();
  const std::size_t cutLine = text.back() == '\n' ? 0 : 1 + lineBreaks(text, 0, text.size());
  result.skipped = std::move(notes).take(cutLine);
  return result;
}

ReportJson reportTextToJson(std::string_view text) {
  ReportJson result;
  std::string json;
  static_cast<ReportReading&>(result) =
      writeReportJson(text, [&json](std::string_view piece) { json.append(piece); });
  if (result.error.empty()) result.json = std::move(json);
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
