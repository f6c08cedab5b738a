#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/file_root.h"
#include "platform/wmi_query/wmi_query.h"

namespace profiler {

/// A DMI date ("MM/DD/YYYY", or "MM/DD/YY" meaning 19YY) in the WMI date-time form
/// "YYYYMMDD000000.000000+000"; nothing for any other form.
std::optional<std::string> wmiDateFromBiosDate(std::string_view dmiDate);

/// "OEMID - REV" from an ACPI XSDT or RSDT header: the six OEM ID bytes as they stand and the
/// OEM revision in upper-case hex without leading zeros ("ALASKA - 1072009").
std::optional<std::string> acpiBiosVersion(std::string_view tableHeader);

/// Answers Win32_BIOS from sysfs under a root folder: sys/class/dmi/id, and where readable
/// sys/firmware/dmi/tables and sys/firmware/acpi/tables. Without sys/class/dmi/id there is no
/// instance. Other classes are not supported.
class PosixWmiQuery final : public WmiQuery {
 public:
  explicit PosixWmiQuery(FileRoot root = {});
  Expected<std::vector<WmiInstance>> instancesOf(std::string_view className) override;

 private:
  FileRoot root_;
};

}  // namespace profiler
