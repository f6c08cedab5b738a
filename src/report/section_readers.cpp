#include "report/section_readers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/computer_profile_labels.h"
#include "report/finding_texts.h"
#include "report/member_types.h"
#include "report/report_labels.h"

namespace profiler::report_text {
namespace {

// A section of at most this many lines has its labels found once, in a table on the stack: a
// report's sections are this small, and finding a label again for each comparison of a sort
// would cost more than reading the rest of the report.
constexpr std::size_t kTabledLines = 256;

struct TabledLine {
  std::string_view label;
  std::uint32_t at;
};

// writeMembers for a section of at most kTabledLines lines.
template <typename WriteValue>
void writeTabledMembers(JsonWriter& json, TabledLine* lines, std::size_t count,
                        const WriteValue& writeValue, bool (*alwaysArray)(std::string_view)) {
  TabledLine* const end = lines + count;
  std::sort(lines, end, [](const TabledLine& a, const TabledLine& b) {
    const int order = a.label.compare(b.label);
    return order != 0 ? order < 0 : a.at < b.at;
  });
  std::array<std::uint16_t, kTabledLines + 1> firsts;  // where each label's lines begin
  std::size_t labels = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == 0 || lines[i].label != lines[i - 1].label) firsts[labels++] = std::uint16_t(i);
  }
  firsts[labels] = std::uint16_t(count);
  std::array<std::uint16_t, kTabledLines> order;  // the labels in the order they first appear
  for (std::size_t i = 0; i < labels; ++i) order[i] = std::uint16_t(i);
  std::sort(
      order.begin(), order.begin() + static_cast<std::ptrdiff_t>(labels),
      [&](std::uint16_t a, std::uint16_t b) { return lines[firsts[a]].at < lines[firsts[b]].at; });
  for (std::size_t k = 0; k < labels; ++k) {
    const std::size_t first = firsts[order[k]], last = firsts[order[k] + 1];
    json.key(lines[first].label);
    if (last - first == 1 && !(alwaysArray && alwaysArray(lines[first].label))) {
      writeValue(lines[first].at, true);
      continue;
    }
    json.beginArray();
    for (std::size_t i = first; i < last; ++i) writeValue(lines[i].at, false);
    json.end();
  }
}

// Writes the members of lines labelled one a line (`lines` holds where each line begins): in the
// order their labels first appear, a label that appears again gathering its values, in order, in
// an array (`writeValue` is told whether the value stands alone). Beyond kTabledLines lines,
// sorting keeps it to the four bytes a line already holds, whatever the labels are.
template <typename LabelOf, typename WriteValue>
void writeMembers(JsonWriter& json, std::vector<std::uint32_t>& lines, const LabelOf& labelOf,
                  const WriteValue& writeValue, bool (*alwaysArray)(std::string_view) = nullptr) {
  if (lines.size() <= kTabledLines) {
    std::array<TabledLine, kTabledLines> table;
    for (std::size_t i = 0; i < lines.size(); ++i) table[i] = {labelOf(lines[i]), lines[i]};
    writeTabledMembers(json, table.data(), lines.size(), writeValue, alwaysArray);
    return;
  }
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
      writeValue(lines[first], true);
      continue;
    }
    json.beginArray();
    for (std::size_t i = first; i < last; ++i) writeValue(lines[i], false);
    json.end();
  }
}

// The BIOS labels written once per element of an array property: always an array, even of one.
bool isBiosListLabel(std::string_view label) {
  return std::find(label::kBiosListLabels.begin(), label::kBiosListLabels.end(), label) !=
         label::kBiosListLabels.end();
}

}  // namespace

// "Label:\tvalue" lines (settings, System Info, BIOS). The colon that closes a caption is no part
// of its label where the section's lines are captions ("Total RAM:"); a setting keeps its name.
void writeLabelled(JsonWriter& json, std::string_view text, Range body, Reader reader,
                   const ReportSeparators& separators, Notes& notes) {
  // A product that is not on the machine has no settings: null, as every value the report lacks.
  if (onlyLine(text, body) == label::kNotPresent) {
    json.null();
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
  const bool captions = reader == Reader::SystemInfo || reader == Reader::Details;
  auto labelOf = [&](std::uint32_t at) {
    std::string_view label = text.substr(at, text.find('\t', at) - at);
    if (captions && !label.empty() && label.back() == ':') label.remove_suffix(1);
    return label;
  };
  auto writeValue = [&](std::uint32_t at, bool alone) {
    const std::string_view whole = lineAt(text, at);
    const std::string_view label = labelOf(at);
    writeTypedValue(json, memberType(reader, label), label, whole.substr(whole.find('\t') + 1),
                    separators, alone);
  };
  json.beginObject();
  writeMembers(json, labelled, labelOf, writeValue,
               reader == Reader::Bios ? isBiosListLabel : nullptr);
  json.end();
}

// "Label = value" lines padded to one column, and "-----" dividers.
void writeProfile(JsonWriter& json, std::string_view text, Range body, ReportSeparators& separators,
                  Notes& notes) {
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
  auto writeValue = [&](std::uint32_t at, bool alone) {
    const std::string_view whole = lineAt(text, at);
    const std::size_t equals = equalsIn(whole);
    const std::string_view value =
        equals + 3 <= whole.size() ? whole.substr(equals + 3) : std::string_view();
    const std::string_view label = labelOf(at);
    // The report's own figures are written with these.
    if (alone && label == label::profile::kDecimalSeparator) separators.decimal = value;
    if (alone && label == label::profile::kThousandSeparator) separators.thousands = value;
    writeTypedValue(json, memberType(Reader::Profile, label), label, value, separators, alone);
  };
  json.beginObject();
  writeMembers(json, labelled, labelOf, writeValue);
  json.end();
}

// Process names, one a line, and the closing count.
void writeProcesses(JsonWriter& json, std::string_view text, Range body) {
  constexpr std::string_view kCount = label::kTotalProcesses;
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
  json.key("Total Processes");
  writeTypedValue(json, MemberType::Count, "Total Processes", count.value_or(""), {}, true);
  json.end();
}

void writeFindings(JsonWriter& json, std::string_view text, Range body, Notes& notes) {
  using finding::Level;
  json.beginArray();
  Line line{};
  for (Lines lines(text, body); lines.next(line);) {
    if (line.text.empty() || line.text == finding::kNoProblemsFound) continue;
    const std::size_t tab = line.text.find('\t');
    const std::string_view level = line.text.substr(0, tab == kNone ? 0 : tab);
    bool known = false;
    for (Level each : {Level::Problem, Level::Warning, Level::Note}) {
      known = known || (level.size() == finding::levelWord(each).size() + 1 &&
                        level.starts_with(finding::levelWord(each)) && level.ends_with(':'));
    }
    if (!known) {
      notes.skip(line.number,
                 "no finding's level (Problem:, Warning:, Note:) before a TAB; skipped");
      continue;
    }
    const std::string_view said = line.text.substr(tab + 1);
    json.beginObject();
    json.key("Level");
    json.text(level.substr(0, level.size() - 1));
    json.key("Text");
    json.text(said);
    json.key("Rule");
    writeTextOrNull(json, finding::ruleOfText(said));
    json.end();
  }
  json.end();
}

namespace {

// "Name (Typ: 4)" -> the name and the type.
void writeNameAndType(JsonWriter& json, std::string_view name, std::string_view text) {
  constexpr std::string_view kOpen = label::kTypeOpen, kClose = label::kTypeClose;
  const std::size_t type = text.rfind(kOpen);
  json.key(name);
  if (type != kNone && text.ends_with(kClose)) {
    writeTextOrNull(json, text.substr(0, type));
    json.key(label::kType);
    const std::size_t digits = type + kOpen.size();
    writeTypedValue(json, MemberType::Count, label::kType,
                    text.substr(digits, text.size() - kClose.size() - digits), {}, true);
  } else {
    writeTextOrNull(json, text);
    json.key(label::kType);
    json.null();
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
  static constexpr std::string_view kDestination = label::kDestination, kSource = label::kSource;

  // What a line is; a line that is left out is noted when `note` says so.
  Kind kindOf(const Line& line, bool inDestination, bool sourceSeen, bool note) {
    if (line.text.empty()) return Kind::Empty;
    const std::size_t indent = line.text.find_first_not_of(' ');
    const std::string_view text = line.text.substr(indent == kNone ? 0 : indent);
    if (indent == 0 && startsWith(text, kDestination)) return Kind::Destination;
    const char* why = nullptr;
    Kind kind = Kind::Skipped;
    const std::size_t colon = text.find(label::kDetailSeparator);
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
      // Those labels are the keys this reader gives the line above.
      if (label == label::kType ||
          label == (kind == Kind::SourceDetail ? "Source" : "Destination") ||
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
    auto labelOf = [&](std::uint32_t at) {
      return text_.substr(at, text_.find(label::kDetailSeparator, at) - at);
    };
    writeMembers(json_, labels, labelOf, [&](std::uint32_t at, bool alone) {
      const std::string_view label = labelOf(at);
      writeTypedValue(json_, memberType(Reader::Mixer, label), label,
                      lineAt(text_, at).substr(label.size() + 2), {}, alone);
    });
  }

  JsonWriter& json_;
  std::string_view text_;
  Notes& notes_;
  std::vector<std::uint32_t> details_, sourceDetails_;
};

}  // namespace

void writeMixer(JsonWriter& json, std::string_view text, Range body, Notes& notes) {
  MixerReader(json, text, notes).write(body);
}

namespace {

// What a report whose personal details were hidden says of them: "kind, kind, ..." and, after a
// semicolon, a note on what was hidden.
void writeHidden(JsonWriter& json, std::string_view hidden) {
  const std::size_t semicolon = hidden.find(';');
  const std::string_view kinds = hidden.substr(0, semicolon);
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
    json.text(trimBlanks(hidden.substr(semicolon + 1)));
  }
}

}  // namespace

// The typed texts, in the order the report writes them: "Name:\t" and the name on one line,
// "Description:\t" and "Triggers:\t", each followed by the lines of a text that may hold any
// line at all. Only the line right under the report's first banner can be
// "Hidden:\tkind, kind, ...; note" (a report whose personal details were hidden).
// Lines before the description's caption are the machine's, as the name holds no line break.
void writeHeader(JsonWriter& json, std::string_view text, Range body, Notes& notes) {
  using label::kDescription, label::kHidden, label::kName, label::kTriggers;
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
  if (hidden) writeHidden(json, *hidden);
  // Each text is there in every report: null when nothing was typed (or the line is missing).
  auto textOrNull = [&](std::string_view typed) {
    if (typed.empty()) {
      json.null();
    } else {
      json.lines(typed);
    }
  };
  json.key("Name");
  textOrNull(name.value_or(""));
  json.key("Description");
  textOrNull(description == kNone ? std::string_view()
                                  : linesText(text, description + kDescription.size(),
                                              std::min(triggers, body.end)));
  json.key("Triggers");
  textOrNull(triggers == kNone ? std::string_view()
                               : linesText(text, triggers + kTriggers.size(), body.end));
  json.end();
}

// The details' members, in their order, as members of the document itself; a report of format 1
// (which has no details) gives its format and null for each of the others.
void writeDetails(JsonWriter& json, std::string_view text, std::optional<Range> body,
                  Notes& notes) {
  constexpr std::string_view kLabels[] = {
      label::kReportFormat,    label::kProgram, label::kRelease,   label::kPlatform,
      label::kPlatformVersion, label::kWritten, label::kMachineKey};
  std::array<std::optional<std::string_view>, std::size(kLabels)> values;
  Line line{};
  for (Lines lines(text, body.value_or(Range{})); body && lines.next(line);) {
    if (line.text.empty()) continue;
    std::size_t which = 0;
    while (which < values.size() && !startsWith(line.text, kLabels[which])) ++which;
    if (which == values.size()) {
      notes.skip(line.number, "no detail this release knows; skipped");
    } else if (values[which]) {
      notes.skip(line.number, "a detail given again; skipped");
    } else {
      values[which] = line.text.substr(kLabels[which].size());
    }
  }
  if (!body) values[0] = "1";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string_view name = kLabels[i].substr(0, kLabels[i].size() - 2);  // ":\t"
    json.key(name);
    writeTypedValue(json, memberType(Reader::Details, name), name, values[i].value_or(""), {},
                    true);
  }
}

}  // namespace profiler::report_text
