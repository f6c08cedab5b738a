#pragma once
// The labels and fixed texts of the report that a reader relies on to take a section apart. The
// collectors write them from here and the reader finds them by the same constants, so that a
// label changed in one place is changed for both.

#include <array>
#include <string_view>

namespace profiler::label {

// The first section: what the user typed, under the report's first banner.
inline constexpr std::string_view kHidden = "Hidden:\t";
/// The line right under the first banner of a report whose personal details were hidden: the
/// kinds hidden (whether or not this machine had a value of each), then how short names are.
inline constexpr std::string_view kHiddenDetails =
    "Hidden:\taccount name, computer name, home folder, LAN address, WAN address, BIOS serial "
    "number, machine key; names shorter than 3 characters only in their own fields";
static_assert(kHiddenDetails.starts_with(kHidden));

inline constexpr std::string_view kName = "Name:\t";
inline constexpr std::string_view kDescription = "Description:\t";
inline constexpr std::string_view kTriggers = "Triggers:\t";

// A settings section whose product is not on this machine: its only line.
inline constexpr std::string_view kNotPresent = "Not present.";

// The running processes' closing count.
inline constexpr std::string_view kTotalProcesses = "Total Processes: ";

// The mixer listing: "Destination: <name> (Typ: <n>)", its details, then
// "   Source: <name> (Typ: <n>)" and the source's details.
inline constexpr std::string_view kDestination = "Destination: ";
inline constexpr std::string_view kSource = "Source: ";
inline constexpr std::string_view kTypeOpen = " (Typ: ";
inline constexpr std::string_view kTypeClose = ")";
/// The detail that names the line above's kind; "Typ: " without the parenthesis as a label.
inline constexpr std::string_view kType = "Typ";
/// What ends a detail's label ("  Volume: 100").
inline constexpr std::string_view kDetailSeparator = ": ";
inline constexpr std::string_view kVolume = "Volume: ";
inline constexpr std::string_view kMuted = "Muted: ";
inline constexpr std::string_view kChannels = "Channels: ";
inline constexpr std::string_view kSelected = "Selected: ";
/// How deep a destination's details, a source's line and a source's details are indented.
inline constexpr std::string_view kDestinationDetailIndent = "  ";
inline constexpr std::string_view kSourceIndent = "   ";
inline constexpr std::string_view kSourceDetailIndent = "       ";

// The BIOS labels written once per element of an array property, so a reader keeps them as an
// array even when there is one.
inline constexpr std::string_view kBiosVersionStrings = "BIOSVersion strings";
inline constexpr std::string_view kAvailableLanguage = "Available Language";
inline constexpr std::string_view kCharacteristic = "Characteristic";
inline constexpr std::array<std::string_view, 3> kBiosListLabels = {
    kBiosVersionStrings, kAvailableLanguage, kCharacteristic};

// The System Info lines, in the order the report writes them.
inline constexpr std::string_view kProcessor = "Processor:";
inline constexpr std::string_view kNumberOfProcessors = "Number of Processors:";
inline constexpr std::string_view kSystemDrive = "System Drive:";
inline constexpr std::string_view kWanAddress = "WAN IP Address:";
inline constexpr std::string_view kLanAddress = "LAN IP Address:";
inline constexpr std::string_view kScreenResolution = "Screen Resolution:";
inline constexpr std::string_view kOperatingSystem = "Operating System:";
inline constexpr std::string_view kTotalRam = "Total RAM:";
inline constexpr std::string_view kFreeRam = "Free RAM:";
inline constexpr std::string_view kTotalPagingFile = "Total Paging File Size:";
inline constexpr std::string_view kFreePagingFile = "Free Paging File Size:";
inline constexpr std::string_view kRunningPrograms = "Number of Running Programs:";
inline constexpr std::string_view kDirectXVersion = "DirectX Version:";
inline constexpr std::string_view kPrinter = "Printer:";

// The report's own details, in the order the report writes them.
inline constexpr std::string_view kProgram = "Program:\t";
inline constexpr std::string_view kRelease = "Release:\t";
inline constexpr std::string_view kPlatform = "Platform:\t";
inline constexpr std::string_view kPlatformVersion = "Platform Version:\t";
inline constexpr std::string_view kWritten = "Written:\t";
inline constexpr std::string_view kReportFormat = "Report Format:\t";
inline constexpr std::string_view kMachineKey = "Machine Key:\t";

}  // namespace profiler::label
