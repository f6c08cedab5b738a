#include "report/report_json.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "report/json_writer.h"
#include "report/member_types.h"
#include "report/reading_notes.h"
#include "report/report_banner.h"
#include "report/section_readers.h"
#include "report/text_decoding.h"
#include "report/text_lines.h"

namespace profiler {
namespace {

using namespace report_text;  // NOLINT: the reader's own helpers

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
    {banner::kFindings, Reader::Findings},
    {banner::kReportDetails, Reader::Details},
};
constexpr std::size_t kSystemInfoPlace = 6, kProcessesPlace = 7, kBiosPlace = 8, kFindingsPlace = 9,
                      kDetailsPlace = 10;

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
// The process list comes last but for the BIOS, Findings and Report Details sections, whose lines
// hold a TAB and so no banner (but for the one line that says nothing was found): it ends at the
// report's last BIOS banner, or without one at its last Findings banner, or at its last Report
// Details banner. Going back from there, a process name
// holds no TAB (it shows its control characters) while the System Info lines before it do; the
// list begins at the first Running Processes banner in that run of lines without a TAB.
std::size_t processListEnd(std::string_view text, std::size_t from) {
  if (auto bios = lastBanner(text, kOrder[kBiosPlace].banner, from, text.size())) return *bios;
  if (auto findings = lastBanner(text, kOrder[kFindingsPlace].banner, from, text.size())) {
    return *findings;
  }
  return lastBanner(text, kOrder[kDetailsPlace].banner, from, text.size()).value_or(text.size());
}

std::optional<std::size_t> processListBanner(std::string_view text, std::size_t from) {
  const std::string_view processes = kOrder[kProcessesPlace].banner;
  std::size_t end = processListEnd(text, from);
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
  return processListEnd(text, from);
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

// The report's details: the last known section, after which only sections of a later release
// may come. A line typed by the user that looks like their banner is followed by the rest of the
// report and its known banners.
std::optional<Range> detailsSection(std::string_view text) {
  const std::optional<std::size_t> banner =
      lastBanner(text, kOrder[kDetailsPlace].banner, 1, text.size());
  if (!banner) return std::nullopt;
  Range body{nextLineAt(text, *banner), text.size(), 1 + lineBreaks(text, 0, *banner) + 1};
  Line line{};
  for (Lines lines(text, body); lines.next(line);) {
    const std::string_view title = titleOf(line.text);
    if (title.empty()) continue;
    if (placeOf(title)) return std::nullopt;
    if (body.end == text.size()) body.end = line.begin;
  }
  return framed(text, body, body.end < text.size());
}

// Why a text cannot be read as a report at all, and on which line.
struct Refusal {
  std::size_t line;
  std::string why;
};

std::optional<Refusal> refusalOf(std::string_view text) {
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
    return Refusal{1, "the text is far larger than any report"};
  }
  if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
    return Refusal{1 + lineBreaks(text, 0, at), "holds a NUL byte: this is no text report"};
  }
  if (text.empty()) {
    return Refusal{1, "the file is empty: a report begins with \"" +
                          std::string(banner::kProblemReport) + "\""};
  }
  if (titleOf(lineAt(text, 0)).empty()) {
    return Refusal{
        1, "a report begins with a banner such as \"" + std::string(banner::kProblemReport) + "\""};
  }
  return std::nullopt;
}

// The report's sections, banner by banner, each a member of the JSON object; the details are
// written before it.
class SectionWalk {
 public:
  SectionWalk(std::string_view text, JsonWriter& json)
      : text_(text), json_(json), unknownTitles_(text) {}

  /// Every section from the first banner on, then a null for each known one the text lacks.
  void writeAll();
  /// What was skipped on the way.
  Notes takeNotes() && { return std::move(notes_); }

 private:
  /// Where the section whose lines begin at `rest` ends (`rest` reaching to the text's end).
  std::size_t sectionEnd(const Range& rest, Reader reader) const;
  void writeSection(Reader reader, const Range& lines);
  void nullsUpTo(std::size_t end);

  std::string_view text_;
  JsonWriter& json_;
  Notes notes_;
  TitleSet unknownTitles_;
  ReportSeparators separators_;
  // The place in kOrder of the last known section: a known banner counts only after it.
  std::size_t place_ = 0;
  // The first place in kOrder whose section is not written yet.
  std::size_t unwritten_ = 0;
};

void SectionWalk::writeAll() {
  std::size_t at = 0, number = 1;  // the banner's line
  for (;;) {
    const std::string_view title = titleOf(lineAt(text_, at));
    const std::optional<std::size_t> known = placeOf(title);
    const Reader reader = known ? kOrder[*known].reader : Reader::Unknown;
    if (known) {
      place_ = *known;
    } else {
      unknownTitles_.insert(at);
    }
    Range body{nextLineAt(text_, at), text_.size(), number + 1};
    body.end = sectionEnd(body, reader);
    const bool bannerFollows = body.end < text_.size();
    if (known) {
      // Every known section is a member of every document: null where the report has none.
      nullsUpTo(*known);
      unwritten_ = *known + 1;
    }
    if (reader != Reader::Details) {  // the details were written first
      json_.key(title);
      writeSection(reader, framed(text_, body, bannerFollows));
    }
    if (!bannerFollows) break;
    number = body.number + lineBreaks(text_, body.begin, body.end);
    at = body.end;
  }
  nullsUpTo(std::size(kOrder));
}

std::size_t SectionWalk::sectionEnd(const Range& rest, Reader reader) const {
  if (reader == Reader::Header) return headerEnd(text_, rest.begin);
  if (reader == Reader::Processes) return processListEnd(text_, rest.begin);
  // The machine's lines hold no banner: the next one in the report's order ends the section.
  Line line{};
  for (Lines lines(text_, rest); lines.next(line);) {
    const std::string_view next = titleOf(line.text);
    if (next.empty()) continue;
    const std::optional<std::size_t> nextPlace = placeOf(next);
    if (nextPlace ? *nextPlace > place_ : !unknownTitles_.contains(next)) return line.begin;
  }
  return text_.size();
}

void SectionWalk::writeSection(Reader reader, const Range& lines) {
  switch (reader) {
    case Reader::Header:
      writeHeader(json_, text_, lines, notes_);
      break;
    case Reader::Mixer:
      writeMixer(json_, text_, lines, notes_);
      break;
    case Reader::Profile:
      writeProfile(json_, text_, lines, separators_, notes_);
      break;
    case Reader::Processes:
      writeProcesses(json_, text_, lines);
      break;
    case Reader::Findings:
      writeFindings(json_, text_, lines, notes_);
      break;
    default:
      writeLabelled(json_, text_, lines, reader, separators_, notes_);
      break;
  }
}

void SectionWalk::nullsUpTo(std::size_t end) {
  for (; unwritten_ < end; ++unwritten_) {
    if (unwritten_ == kDetailsPlace) continue;
    json_.key(titleOf(kOrder[unwritten_].banner));
    json_.null();
  }
}

}  // namespace

ReportReading writeReportJson(std::string_view bytes, const JsonSink& write, const JsonForm& form) {
  ReportReading result;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool marked = startsWith(bytes, kByteOrderMark);
  const std::string_view text = bytes.substr(marked ? kByteOrderMark.size() : 0);
  if (std::optional<Refusal> refusal = refusalOf(text)) {
    result.errorLine = refusal->line;
    result.error = lineNote(refusal->line, refusal->why);
    return result;
  }
  TextDecoding decoding = decodingOf(text, marked);
  result.notUtf8 = std::move(decoding.notes);
  JsonWriter json(decoding.encoding, write, form.layout);
  json.beginObject();
  if (form.file) {
    json.key("File");
    json.utf8Text(*form.file);
  }
  // The details next, the format leading, so that a loader knows what follows. Their lines come
  // last in the text, and so do the notes on them.
  Notes detailNotes;
  writeDetails(json, text, detailsSection(text), detailNotes);
  SectionWalk sections(text, json);
  sections.writeAll();
  Notes notes = std::move(sections).takeNotes();
  notes.append(std::move(detailNotes));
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
