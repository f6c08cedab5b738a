#pragma once
// The report's section banners and how they are framed by empty lines.

#include <string>
#include <string_view>

namespace profiler {

inline constexpr std::string_view kCrLf = "\r\n";

namespace banner {
inline constexpr std::string_view kProblemReport = "***** Veldmark Problem Report ******";
inline constexpr std::string_view kQuellarIISettings = "***** Quellar II Settings ******";
inline constexpr std::string_view kQuellarIISoundCard =
    "***** Quellar II Sound Card Settings ******";
inline constexpr std::string_view kQuellar1Settings = "***** Quellar 1.x Settings ******";
inline constexpr std::string_view kSoundCardMixer = "***** Sound Card Mixer Settings ******";
inline constexpr std::string_view kComputerProfile = "***** Computer Profile ******";
inline constexpr std::string_view kSystemInfo = "***** System Info ******";
inline constexpr std::string_view kRunningProcesses = "***** Running Processes ******";
inline constexpr std::string_view kBios = "***** BIOS ******";
inline constexpr std::string_view kFindings = "***** Findings ******";
/// The report's own details, after everything it says of the machine.
inline constexpr std::string_view kReportDetails = "***** Report Details ******";
}  // namespace banner

/// A banner framed by two empty lines before and after it, as one report line.
std::string framedBanner(std::string_view text);
/// A banner that follows the previous line directly, then two empty lines.
std::string bannerWithoutLeadingLines(std::string_view text);

}  // namespace profiler
