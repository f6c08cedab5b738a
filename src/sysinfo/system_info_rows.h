#pragma once
// The System Info tab as data: one row a value, with the label that shows it, its caption, its
// report line and where the value comes from. The layout, the run and the tests read this one
// table, so a new value is one row and one fetch.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/number_separators.h"
#include "common/run_step.h"
#include "report/report_line.h"

namespace profiler {

class Environment;
class Processor;
class DefaultPrinter;
class Taskbar;
class MemoryAndOsVersion;
class Display;

/// What the System Info values are worked out from.
struct SystemInfoSources {
  Environment& environment;
  Processor& processor;
  DefaultPrinter& printer;
  Taskbar& taskbar;
  MemoryAndOsVersion& memoryAndOs;
  Display& display;
  std::function<std::optional<std::string>()> fetchWanAddress;
  std::function<std::string()> fetchLanAddress;
  std::function<std::string()> directXVersion;
  NumberSeparators separators;
};

/// A value's text, or nothing when its label is to keep what it shows.
using SystemInfoFetch = std::optional<std::string> (*)(const SystemInfoSources&, const DebugLog&);

/// The WAN label's text before a run has fetched anything.
inline constexpr std::string_view kWanLabelInitialText = "Info can't get your Wan Ip Address.";

struct SystemInfoRow {
  std::string_view control;      ///< the label that shows the value
  std::string_view caption;      ///< the caption beside it on the tab
  int tabRow;                    ///< its row on the tab, 0 at the top
  std::string_view initial;      ///< the value label's text before the first run
  std::string_view step;         ///< the run step that works it out, as the debug log names it
  std::string_view reportLabel;  ///< its report line's label
  LineKind kind;
  SystemInfoFetch fetch;
};

/// The rows in the order the report writes them (the tab shows them by `tabRow`).
std::span<const SystemInfoRow> systemInfoRows();

/// The kind of the row's line for the value it shows: the program's own texts for a WAN address
/// it could not get name no address, so they stay readable where the address would be hidden.
LineKind shownKind(const SystemInfoRow& row, std::string_view value);

}  // namespace profiler
