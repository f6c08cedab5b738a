#pragma once
// The JSON type of each member a report's sections hold (format 2): one type in every report,
// null where the report has no value, so that a database gives each member one column type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/json_writer.h"
#include "report/section_readers.h"

namespace profiler::report_text {

enum class MemberType {
  Text,     ///< a string; an empty value is null
  Count,    ///< a whole number; null when the text is none
  Boolean,  ///< "True" and "False"; null otherwise
  Size,     ///< the text as it stands, and beside it "<label> Bytes", the size in bytes
  Minutes,  ///< "26 Minutes" as seconds (a number)
  WmiDate,  ///< a CIM_DATETIME ("20120608000000.000000+000") as ISO 8601
};

/// The type of a member of a section read by `reader`; Text for every label the table does not
/// name (a setting, a BIOS property of a later release, a section the reader does not know).
MemberType memberType(Reader reader, std::string_view label);

/// The separators a report's Computer Profile names, with which its own figures were written.
struct ReportSeparators {
  std::optional<std::string> decimal;
  std::optional<std::string> thousands;
};

/// "1046512 KB", "1046512,5 KB", "24.680.644 Kbyte" and the like in bytes (a kilobyte is 1024
/// bytes), read with the report's separators; nothing when the text is no such size.
std::optional<std::uint64_t> sizeInBytes(std::string_view text, const ReportSeparators& separators);

/// "26 Minutes" as 1560; nothing when the text is no count of minutes.
std::optional<std::uint64_t> minutesInSeconds(std::string_view text);

/// "yyyymmddHHMMSS.mmmmmmsUUU" (the offset in minutes) as "yyyy-mm-ddTHH:MM:SS+hh:mm"; nothing
/// when the text is no such date, or its fields are out of range.
std::optional<std::string> wmiDateAsIso8601(std::string_view text);

/// Writes the member's value by its type (for Size, the text and the "<label> Bytes" member
/// after it, when `alone`: a value of an array has no member beside it).
void writeTypedValue(JsonWriter& json, MemberType type, std::string_view label,
                     std::string_view text, const ReportSeparators& separators, bool alone);

/// A text, or null when it is empty.
void writeTextOrNull(JsonWriter& json, std::string_view text);

}  // namespace profiler::report_text
