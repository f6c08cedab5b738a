#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/firmware/firmware.h"
#include "platform/linux/file_root.h"

namespace profiler {

/// A DMI date ("MM/DD/YYYY", or "MM/DD/YY" meaning 19YY); nothing for any other form.
std::optional<BiosDate> biosDateFromDmi(std::string_view dmiDate);

/// "OEMID - REV" from an ACPI XSDT or RSDT header: the six OEM ID bytes as they stand and the
/// OEM revision in upper-case hex without leading zeros ("ALASKA - 1072009").
std::optional<std::string> acpiBiosVersion(std::string_view tableHeader);

/// The BIOS from sysfs under a root folder: sys/class/dmi/id, and where readable
/// sys/firmware/dmi/tables and sys/firmware/acpi/tables. Without sys/class/dmi/id there is none.
class PosixFirmware final : public Firmware {
 public:
  explicit PosixFirmware(FileRoot root = {});
  Expected<std::vector<BiosFacts>> bioses() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
