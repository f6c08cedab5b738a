#pragma once
// The problem report: its file name and the one sink every line goes
// through.

#include <string>
#include <string_view>
#include <vector>

#include "common/text_trim.h"
#include "platform/app_runtime/app_runtime.h"
#include "platform/text_file/text_file.h"
#include "report/identifier_mask.h"
#include "report/report_banner.h"
#include "report/report_line.h"

namespace profiler {

/// The name as it becomes part of the file name: trimmed, blanks to '_', and every character a
/// file name cannot hold or that would change the folder replaced by '_'.
std::string reportNamePart(std::string_view typedName);

/// The longest start of `text` that takes at most `room` units, never ending inside a UTF-8
/// sequence; bytes that are not UTF-8 count one each.
std::string_view utf8PrefixWithin(std::string_view text, size_t room,
                                  FileNameLimit::Unit unit = FileNameLimit::Unit::Utf8Bytes);

/// "YYMMDD_<name part>_Trouble.txt", the name part shortened at a character boundary when the
/// whole name would not fit the folder's limit with room for the JSON beside it (".json" is one
/// longer); the report's "Name:" line keeps the whole name.
std::string reportFileName(const LocalDate& date, std::string_view namePart,
                           const FileNameLimit& limit = {});

/// The file in the folder, with one separator between them even when the folder ends in one (a
/// root, or a folder typed with a trailing slash). Windows takes '/' as a separator too.
std::string pathInFolder(std::string_view folder, char separator, std::string_view fileName);

/// The report's lines, collected while the report is open and written when it closes, so that
/// hiding personal details can use every identifier the run found, the last ones included.
/// Nothing is on the disk before close(): a run that never gets there leaves nothing behind.
class ReportFile {
 public:
  /// Starts a report for the path; with `withJson`, its JSON twin goes beside it (jsonPathFor).
  void open(TextFiles& files, const std::string& path, bool withJson = false);
  bool isOpen() const { return files_ != nullptr; }
  /// Keeps the line for the report; nothing when the report is not open.
  void printLine(ReportLine line);
  /// Writes the whole report in place of an earlier one, each line with CR LF and, given a mask,
  /// masked by its kind, and its JSON twin when asked for, as one pair (docs/report-json.md): an
  /// earlier JSON file of the name goes first, then the text takes its name, then the JSON takes
  /// its own, so that a JSON file is only ever beside the text it was made from. False (with the
  /// reason kept) when the text is not complete on disk; then its name is as it was.
  bool close(const IdentifierMask* hidden = nullptr);
  /// Drops the report unwritten: whatever had its name stays.
  void abandon();
  const std::string& failureReason() const { return failureReason_; }
  /// Whether the last close() put the JSON twin in place, and why not.
  bool jsonWritten() const { return jsonWritten_; }
  const std::string& jsonFailureReason() const { return jsonFailureReason_; }
  /// The text close() wrote, with its CR LFs, as UTF-8 (before any change of encoding).
  const std::string& text() const { return text_; }

 private:
  TextFiles* files_ = nullptr;
  std::string path_;
  bool withJson_ = false;
  std::vector<ReportLine> lines_;
  std::string failureReason_;
  bool jsonWritten_ = false;
  std::string jsonFailureReason_;
  std::string text_;
};

}  // namespace profiler
