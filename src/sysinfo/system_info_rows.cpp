#include "sysinfo/system_info_rows.h"

#include <array>

#include "common/number_format.h"
#include "common/visible_text.h"
#include "platform/default_printer/default_printer.h"
#include "platform/display/display.h"
#include "platform/environment/environment.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"
#include "platform/processor/processor.h"
#include "platform/taskbar/taskbar.h"
#include "report/report_labels.h"
#include "sysinfo/network_addresses.h"
#include "sysinfo/system_info_values.h"

namespace profiler {
namespace {

using Sources = SystemInfoSources;

// The values below come from the machine: each shows its control characters, never writes them.
std::optional<std::string> machineText(const Expected<std::string>& value, std::string_view what,
                                       const DebugLog& log) {
  // A failed read still returns a text, an empty one; the reason goes to the log alone. The log
  // may be unset, so it is tested before it is called.
  if (!value && log) log(std::string(what) + ": " + value.error().message);
  return visibleText(value.valueOr(""));
}

std::optional<std::string> machineCount(const Expected<std::uint64_t>& value, std::string_view what,
                                        const DebugLog& log) {
  if (!value && log) log(std::string(what) + ": " + value.error().message);
  // A count of 0 is written as "0", which keeps it apart from a failed read, whose text is empty.
  return value ? decimal(*value) : std::string();
}

std::optional<std::string> environmentText(Environment& environment, std::string_view name,
                                           const DebugLog& log) {
  // The variable's name doubles as the log label: a failed read of SystemDrive is logged as
  // "SystemDrive: " followed by the reason.
  return machineText(environment.get(name), name, log);
}

std::optional<std::string> processor(const Sources& s, const DebugLog& log) {
  return machineText(s.processor.processorName(), "processor", log);
}

// This count is the text of an environment variable, so it goes through machineText and its
// escapes, not through machineCount.
std::optional<std::string> processorCount(const Sources& s, const DebugLog& log) {
  return environmentText(s.environment, "Number_Of_Processors", log);
}

std::optional<std::string> systemDrive(const Sources& s, const DebugLog& log) {
  return environmentText(s.environment, "SystemDrive", log);
}

std::optional<std::string> wanAddress(const Sources& s, const DebugLog& log) {
  // Only a missing result is logged and passed on as nothing. Any text counts as the value, even
  // one that describes a failure.
  std::optional<std::string> wan = s.fetchWanAddress();
  if (!wan && log) log("WAN address: the saved page could not be read");
  return wan;
}

std::optional<std::string> lanAddress(const Sources& s, const DebugLog&) {
  return s.fetchLanAddress();
}

std::optional<std::string> screenResolution(const Sources& s, const DebugLog& log) {
  Expected<DisplayMode> mode = s.display.currentMode();
  if (mode) return screenResolutionText(*mode);
  if (log) log("screen resolution: " + mode.error().message);
  // A failure has a text of its own here, so this row always gets something to show, unlike the
  // operating system and memory rows.
  return std::string(kScreenResolutionError);
}

std::optional<std::string> operatingSystem(const Sources& s, const DebugLog& log) {
  Expected<OsVersion> version = s.memoryAndOs.osVersion();
  if (version) return operatingSystemText(*version);
  if (log) log("operating system: " + version.error().message);
  // No text stands in for an unknown system: the caller gets nothing and can tell that from an
  // empty value.
  return std::nullopt;
}

// One memory figure as `text` writes it; nothing when the memory status cannot be read.
template <std::uint64_t MemoryStatus::*Figure>
std::optional<std::string> memoryFigure(const Sources& s, const DebugLog& log,
                                        std::string_view what,
                                        std::string (*text)(std::uint64_t,
                                                            const NumberSeparators&)) {
  // Each of the four memory rows asks for the status again. Their figures belong to one moment
  // only when the source keeps its first answer, as MemoryReadOnce does; it keeps a first failure
  // too, so then all four rows fail alike.
  Expected<MemoryStatus> memory = s.memoryAndOs.memory();
  // Figure selects the member and `text` the way it is written: &MemoryStatus::availPhys with
  // memoryText gives the free physical memory, using the separators the sources carry.
  if (memory) return text((*memory).*Figure, s.separators);
  if (log) log(std::string(what) + ": " + memory.error().message);
  return std::nullopt;
}

// A fetch receives just the sources and the log, so the wanted member has to be a template
// argument. One body thus serves both the total and the free row, which also share the log label.
template <std::uint64_t MemoryStatus::*Figure>
std::optional<std::string> physicalMemory(const Sources& s, const DebugLog& log) {
  return memoryFigure<Figure>(s, log, "physical memory", memoryText);
}

// Works as physicalMemory does, with the paging file's own formatter and log label.
template <std::uint64_t MemoryStatus::*Figure>
std::optional<std::string> pagingFile(const Sources& s, const DebugLog& log) {
  return memoryFigure<Figure>(s, log, "paging file", pagingFileText);
}

std::optional<std::string> runningPrograms(const Sources& s, const DebugLog& log) {
  return machineCount(s.taskbar.runningProgramCount(), "running programs", log);
}

std::optional<std::string> directX(const Sources& s, const DebugLog&) { return s.directXVersion(); }

std::optional<std::string> printer(const Sources& s, const DebugLog& log) {
  return machineText(s.printer.defaultPrinter(), "printer", log);
}

constexpr LineKind kFixed = LineKind::Fixed, kFreeText = LineKind::FreeText,
                   kIdentifier = LineKind::Identifier;

// clang-format off
constexpr std::array<SystemInfoRow, 14> kRows = {{
  // control               caption on the tab               row  initial text
  //   step                  report label                 kind         fetch
  {"processorlbl",          "Processor :",                    0, "",
     "processor",            label::kProcessor,            kFixed,      processor},
  {"numberofprocessorslbl", "Number of processors :",         1, "",
     "number of processors", label::kNumberOfProcessors,   kFixed,      processorCount},
  {"systemdrivelbl",        "System Drive :",                 2, "",
     "system drive",         label::kSystemDrive,          kFreeText,   systemDrive},
  {"wanIPADDRESSlbl",       "Wan Ip Address :",               3, kWanLabelInitialText,
     "WAN address",          label::kWanAddress,           kIdentifier, wanAddress},
  {"networkipaddresslBl",   "Network Ip Address :",           4, "",
     "LAN address",          label::kLanAddress,           kIdentifier, lanAddress},
  {"ScreenResolutionLBL",   "Screen Resolution :",            5, "",
     "screen resolution",    label::kScreenResolution,     kFixed,      screenResolution},
  {"WinOSlbl",              "Operating System :",             6, "",
     "operating system",     label::kOperatingSystem,      kFixed,      operatingSystem},
  {"ramlbl",                "Total Physical Memory (RAM) :",  7, "",
     "physical memory",      label::kTotalRam,             kFixed,
     physicalMemory<&MemoryStatus::totalPhys>},
  {"ramfreelbl",            "Free Physical Memory (RAM) :",   8, "",
     "physical memory",      label::kFreeRam,              kFixed,
     physicalMemory<&MemoryStatus::availPhys>},
  {"totalpagingfilelbl",    "Total Paging File :",            9, "",
     "paging file",          label::kTotalPagingFile,      kFixed,
     pagingFile<&MemoryStatus::totalPageFile>},
  {"freepagingfilelbl",     "Free Paging File :",            10, "",
     "paging file",          label::kFreePagingFile,       kFixed,
     pagingFile<&MemoryStatus::availPageFile>},
  {"runningprogramslbl",    "Number of running programs :",  11, "",
     "running programs",     label::kRunningPrograms,      kFixed,      runningPrograms},
  {"DXVERSIONlbl",          "DirectX Version :",             13, "",
     "DirectX version",      label::kDirectXVersion,       kFixed,      directX},
  {"printerlbl",            "Printer :",                     12, "",
     "printer",              label::kPrinter,              kFreeText,   printer},
}};
// clang-format on

}  // namespace

// The table has static storage, so the span stays valid for the whole run. Its order is that of
// the entries, not of their row numbers: the DirectX entry, row 13, comes before the printer
// entry, row 12, so an index into the span must not be used as a row.
std::span<const SystemInfoRow> systemInfoRows() { return kRows; }

LineKind shownKind(const SystemInfoRow& row, std::string_view value) {
  const bool wan = row.reportLabel == label::kWanAddress;
  if (wan && (value == kWanFailureText || value == kWanLabelInitialText)) return LineKind::Fixed;
  return row.kind;
}

}  // namespace profiler
