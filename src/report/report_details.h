#pragma once
// The report's last section: which program wrote it, on which platform, when, in which format,
// and a key that tells reports of one machine from those of another without naming the machine.

#include <optional>
#include <string>
#include <string_view>

#include "platform/app_runtime/app_runtime.h"
#include "report/report_line.h"

namespace profiler {

/// The program's name as the details name it, whatever title its message boxes are given.
inline constexpr std::string_view kProgramName = "Computer Profiler for Troubleshooting";

/// The version of the report's layout: 2 since the report ends with its own details (a report
/// without them is of format 1). The JSON of format 2 is described in docs/report-json.md.
inline constexpr int kReportFormatVersion = 2;

struct ReportDetails {
  std::string release;                         ///< "1.0.2"
  std::optional<std::string> platform;         ///< "Linux", "Windows"; nothing when unknown
  std::optional<std::string> platformVersion;  ///< as the report's "Operating System:" line
  LocalTime written;
  /// The machine's own identifier; the report holds only its machine key.
  std::optional<std::string> machineIdentifier;
  /// Personal details are hidden: the machine key is left out.
  bool hidden = false;
};

/// The moment as ISO 8601 to the second with its offset: "2027-01-03T19:51:01+01:00".
std::string iso8601(const LocalTime& time);

/// The one-way hash (SHA-256, 64 lowercase hexadecimal digits) of the machine's identifier led by
/// this program's fixed salt: the same machine gives the same key in every report, and the key
/// cannot be compared with the identifier other programs see.
std::string machineKey(std::string_view machineIdentifier);

/// Writes the banner and the details, each "Label:<TAB>value"; an unknown value leaves its line
/// empty after the TAB, a hidden machine key leaves its line out.
void writeReportDetails(const ReportDetails& details, const ReportLineSink& print);

}  // namespace profiler
