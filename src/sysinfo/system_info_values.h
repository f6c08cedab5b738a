#pragma once
// The fourteen System Info values: worked out, shown in their labels and written as report
// lines, in a fixed order.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/number_separators.h"
#include "common/run_step.h"
#include "report/report_line.h"

namespace profiler {

class Label;
class Environment;
class MachineSetup;
class MemoryAndOsVersion;
class Display;
struct DisplayMode;
struct OsVersion;

inline constexpr std::string_view kScreenResolutionError =
    "Error evaluating the current screen resolution!";

struct SystemInfoLabels {
  Label& processorlbl;
  Label& numberofprocessorslbl;
  Label& systemdrivelbl;
  Label& wanIPADDRESSlbl;
  Label& networkipaddresslBl;
  Label& ScreenResolutionLBL;
  Label& WinOSlbl;
  Label& ramlbl;
  Label& ramfreelbl;
  Label& totalpagingfilelbl;
  Label& freepagingfilelbl;
  Label& runningprogramslbl;
  Label& DXVERSIONlbl;
  Label& printerlbl;
};

struct SystemInfoSources {
  Environment& environment;
  MachineSetup& setup;
  MemoryAndOsVersion& systemMetrics;
  Display& display;
  std::function<std::optional<std::string>()> fetchWanAddress;
  std::function<std::string()> fetchLanAddress;
  std::function<std::string()> directXVersion;
  NumberSeparators separators;
};

/// The screen label's text: width "@@@@", " x ", height "@@@@", two blanks, the colour name
/// "@@@@@@@@@@@@@  ", the refresh rate "@@@ Hz".
std::string screenResolutionText(const DisplayMode& mode);

/// "Windows NT 6.1", "Windows 98" ...; nothing when the label is to stay as it is.
std::optional<std::string> operatingSystemText(const OsVersion& version);

/// Bytes ÷ 1024 in the shortest form with up to 15 significant digits, then " KB".
std::string memoryText(std::uint64_t bytes, const NumberSeparators& separators);

/// Bytes ÷ 1024, rounded and grouped, then " Kbyte" (" Kbyte" alone for nothing).
std::string pagingFileText(std::uint64_t bytes, const NumberSeparators& separators);

/// Works out every value in order; a value that fails leaves its label as it was and the next
/// value still runs.
void WriteSystemInfoValues(const SystemInfoLabels& labels, const SystemInfoSources& sources,
                           const ReportLineSink& printReportLine, const DebugLog& log = {});

}  // namespace profiler
