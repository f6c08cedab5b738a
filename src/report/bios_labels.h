#pragma once
// The BIOS section's labels, one a line in the order the section writes them ("Label<TAB>value").
// The three written once per element of a list are in report_labels.h, which the reader knows.

#include <string_view>

namespace profiler::label::bios {

inline constexpr std::string_view kPrimaryBIOS = "PrimaryBIOS";
inline constexpr std::string_view kStatus = "Status";
inline constexpr std::string_view kCaption = "Caption";
inline constexpr std::string_view kDescription = "Description";
inline constexpr std::string_view kName = "Name";
inline constexpr std::string_view kManufacturer = "Manufacturer";
inline constexpr std::string_view kReleaseDate = "Release Date";
inline constexpr std::string_view kSerialNumber = "Serial Number";
inline constexpr std::string_view kSMBIOSBIOSVersion = "SMBIOSBIOSVersion";
inline constexpr std::string_view kSMBIOSMajorVersion = "SMBIOSMajorVersion";
inline constexpr std::string_view kSMBIOSMinorVersion = "SMBIOSMinorVersion";
inline constexpr std::string_view kSMBIOSPresent = "SMBIOSPresent";
inline constexpr std::string_view kSoftwareElementID = "SoftwareElementID";
inline constexpr std::string_view kSoftwareElementState = "SoftwareElementState";
inline constexpr std::string_view kVersion = "Version";
inline constexpr std::string_view kInstallableLanguages = "InstallableLanguages";
inline constexpr std::string_view kCurrentLanguage = "CurrentLanguage";

}  // namespace profiler::label::bios
