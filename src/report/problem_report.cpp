#include "report/problem_report.h"

#include <utility>
#include <vector>

#include "common/number_format.h"
#include "common/utf8.h"
#include "report/report_json.h"

namespace profiler {
namespace {

bool unsafeInFileName(unsigned char c) {
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      // Bytes from 0x80 up are let through, so the replacement never damages a UTF-8 sequence.
      return c < 0x20 || c == 0x7F;
  }
}

// Characters are never split: a UTF-8 sequence goes whole or not at all; bytes that are not UTF-8
// count one each.
size_t sequenceLength(std::string_view text, size_t at) {
  const Utf8Char character = decodeUtf8(text, at);
  return character.valid ? character.length : 1;
}

size_t unitsOf(size_t sequence, FileNameLimit::Unit unit) {
  if (unit == FileNameLimit::Unit::Utf8Bytes) return sequence;
  return sequence == 4 ? 2 : 1;  // outside the basic plane a character takes a surrogate pair
}

size_t fileNameLength(std::string_view text, FileNameLimit::Unit unit) {
  size_t units = 0;
  for (size_t at = 0; at < text.size();) {
    size_t sequence = sequenceLength(text, at);
    units += unitsOf(sequence, unit);
    at += sequence;
  }
  return units;
}

}  // namespace

// Stops at the first character that does not fit, even if a later one would. With room for 4
// bytes, "aéé" gives "aé": 1 + 2 are used and the next 2 would make 5. The result points into
// `text`.
std::string_view utf8PrefixWithin(std::string_view text, size_t room, FileNameLimit::Unit unit) {
  size_t units = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t sequence = sequenceLength(text, at);
    if (units + unitsOf(sequence, unit) > room) break;
    units += unitsOf(sequence, unit);
    at += sequence;
  }
  return text.substr(0, at);
}

std::string reportNamePart(std::string_view typedName) {
  // Trimmed before the replacement, so outer blanks vanish instead of becoming underscores: " a
  // b:c " gives "a_b_c".
  std::string part = trimBlanks(typedName);
  for (char& c : part) {
    if (c == ' ' || unsafeInFileName(static_cast<unsigned char>(c))) c = '_';
  }
  return part;
}

std::string reportFileName(const LocalDate& date, std::string_view namePart,
                           const FileNameLimit& limit) {
  const std::string prefix =
      twoDigits(date.year) + twoDigits(date.month) + twoDigits(date.day) + "_";
  constexpr std::string_view kSuffix = "_Trouble.txt";
  // The JSON beside the report ends in ".json", one longer: it must fit whenever the report does.
  constexpr std::string_view kLongestSuffix = "_Trouble.json";
  const size_t fixedLength = fileNameLength(prefix, limit.unit) + kLongestSuffix.size();
  size_t room = limit.longest > fixedLength ? limit.longest - fixedLength : 0;
  std::string name = prefix;
  name.append(utf8PrefixWithin(namePart, room, limit.unit)).append(kSuffix);
  return name;
}

std::string pathInFolder(std::string_view folder, char separator, std::string_view fileName) {
  std::string path(folder);
  const bool endsInSeparator =
      !path.empty() && (path.back() == separator || (separator == '\\' && path.back() == '/'));
  if (!endsInSeparator) path.push_back(separator);
  path.append(fileName);
  return path;
}

void ReportFile::open(TextFiles& files, const std::string& path, bool withJson) {
  files_ = &files;
  path_ = path;
  withJson_ = withJson;
  failureReason_.clear();
  jsonWritten_ = false;
  jsonFailureReason_.clear();
  text_.clear();
  lines_.clear();
}

void ReportFile::printLine(ReportLine line) {
  if (files_) lines_.push_back(std::move(line));
}

void ReportFile::abandon() {
  files_ = nullptr;
  lines_.clear();
  text_.clear();
}

bool ReportFile::close(const IdentifierMask* hidden) {
  if (!files_) return false;
  TextFiles& files = *std::exchange(files_, nullptr);
  for (const ReportLine& line : lines_) text_.append(renderLine(line, hidden)).append(kCrLf);
  lines_.clear();

  // A JSON file of the name is another run's: it goes before the text changes, and the new one
  // comes only after the text it was made from.
  const std::string jsonPath = jsonPathFor(path_);
  std::vector<FileToPlace> pair{{jsonPath, std::nullopt}, {path_, text_}};
  if (withJson_) {
    ReportJson converted = reportTextToJson(text_);
    if (converted.json) {
      pair.push_back({jsonPath, std::move(*converted.json)});
    } else {
      jsonFailureReason_ = converted.error;
    }
  }
  Placement placement = files.placeFiles(pair);
  const std::string reason = placement.failure ? placement.failure->message : "";
  if (placement.placed < 2) {
    failureReason_ = reason;
    if (withJson_) jsonFailureReason_ = "the text report was not written";
    return false;
  }
  jsonWritten_ = placement.placed == 3;
  if (withJson_ && !jsonWritten_ && jsonFailureReason_.empty()) jsonFailureReason_ = reason;
  return true;
}

}  // namespace profiler
