/*
 * Builds the text pieces and the file name of a problem report, and writes its lines to a file.
 * ReportFile expects open, then printLine for each line, then close; it holds the file only
 * between a successful open and close, and keeps the message of a failure.
 */
#include "app/problem_report.h"

#include "app/number_format.h"

namespace profiler {
namespace {

std::string twoDigits(int value) {
  // The remainder shortens a year: 2024 gives "24", 2005 gives "05".
  std::string digits = decimal(value % 100);
  return digits.size() < 2 ? "0" + digits : digits;
}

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
      return c < 0x20 || c == 0x7F;
  }
}

}  // namespace

std::string framedBanner(std::string_view text) {
  std::string line;
  line.append(kCrLf).append(kCrLf).append(text).append(kCrLf).append(kCrLf);
  return line;
}

std::string bannerWithoutLeadingLines(std::string_view text) {
  std::string line(text);
  line.append(kCrLf).append(kCrLf);
  return line;
}

std::string reportNamePart(std::string_view typedName) {
  std::string part = trimBlanks(typedName);
  for (char& c : part) {
    if (c == ' ' || unsafeInFileName(static_cast<unsigned char>(c))) c = '_';
  }
  // These two names mean directories, though their characters pass the loop above.
  if (part == "." || part == "..") part = "_";
  return part;
}

std::string reportFileName(const LocalDate& date, std::string_view namePart) {
  // 7 March 2024 with the part "Ann" gives "240307_Ann_Trouble.txt".
  std::string name = twoDigits(date.year) + twoDigits(date.month) + twoDigits(date.day);
  name.append("_").append(namePart).append("_Trouble.txt");
  return name;
}

bool ReportFile::open(TextFiles& files, const std::string& path) {
  // Dropped first, so that after a failed open printLine writes nothing and close returns false.
  file_.reset();
  failureReason_.clear();
  auto created = files.createOrTruncate(path);
  if (!created) {
    failureReason_ = created.error().message;
    return false;
  }
  file_ = std::move(created.value());
  return true;
}

void ReportFile::printLine(std::string_view text) {
  if (!file_) return;
  file_->append(text);
  file_->append(kCrLf);
}

bool ReportFile::close() {
  if (!file_) return false;
  Status closed = file_->close();
  // Released whether or not closing succeeded; a second close returns false.
  file_.reset();
  if (!closed) {
    failureReason_ = closed.error().message;
    return false;
  }
  return true;
}

}  // namespace profiler
