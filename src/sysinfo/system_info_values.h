#pragma once
// The System Info values: how each is written, and the run that works them out, shows them in
// their labels and writes them as report lines.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/number_separators.h"
#include "common/run_step.h"
#include "report/report_line.h"
#include "sysinfo/system_info_rows.h"

namespace profiler {

class Toolkit;
struct DisplayMode;
struct OsVersion;

inline constexpr std::string_view kScreenResolutionError =
    "Error evaluating the current screen resolution!";

/// The screen label's text: width "@@@@", " x ", height "@@@@", two blanks, the colour name
/// "@@@@@@@@@@@@@  ", the refresh rate "@@@ Hz".
std::string screenResolutionText(const DisplayMode& mode);

/// "Windows NT 6.1", "Windows 98" ...; nothing when the label is to stay as it is.
std::optional<std::string> operatingSystemText(const OsVersion& version);

/// Bytes ÷ 1024 in the shortest form with up to 15 significant digits, then " KB".
std::string memoryText(std::uint64_t bytes, const NumberSeparators& separators);

/// Bytes ÷ 1024, rounded and grouped, then " Kbyte" (" Kbyte" alone for nothing).
std::string pagingFileText(std::uint64_t bytes, const NumberSeparators& separators);

/// Works out every value of systemInfoRows() in order, shows it in its label and writes its
/// report line; a value that fails leaves its label as it was and the next value still runs.
void WriteSystemInfoValues(Toolkit& toolkit, const SystemInfoSources& sources,
                           const ReportLineSink& printReportLine, const DebugLog& log = {});

}  // namespace profiler
