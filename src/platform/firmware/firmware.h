#pragma once
// The machine's firmware: what its BIOS says of itself (one entry per BIOS the platform lists).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/expected.h"

namespace profiler {

/// A calendar date as the firmware gives it; the numbers are the firmware's, unchecked.
struct BiosDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const BiosDate&) const = default;
};

/// The BIOS's operational state, in the order Windows documents its status texts.
enum class BiosStatus {
  Ok,
  Error,
  Degraded,
  Unknown,
  PredFail,
  Starting,
  Stopping,
  Service,
  Stressed,
  NonRecover,
  NoContact,
  LostComm,
};

/// Where the BIOS is in its life as a software element; the numbers are Windows'.
enum class SoftwareElementState { Deployable = 0, Installable = 1, Executable = 2, Running = 3 };

/// Every field may be unknown; an empty list has nothing to say.
struct BiosFacts {
  std::optional<bool> primary;
  std::optional<BiosStatus> status;
  std::vector<std::string> versionStrings;  ///< the ACPI OEM version first where there is one
  std::optional<std::string> caption;
  std::optional<std::string> description;
  std::optional<std::string> name;
  std::optional<std::string> manufacturer;
  std::optional<BiosDate> releaseDate;
  std::optional<std::string> serialNumber;  ///< the machine's, which SMBIOS keeps with the BIOS
  std::optional<std::string> smbiosBiosVersion;
  std::optional<std::int64_t> smbiosMajorVersion;
  std::optional<std::int64_t> smbiosMinorVersion;
  std::optional<bool> smbiosPresent;
  std::optional<std::string> softwareElementId;
  std::optional<SoftwareElementState> softwareElementState;
  std::optional<std::string> version;
  std::optional<std::int64_t> installableLanguages;
  std::optional<std::string> currentLanguage;
  std::vector<std::string> languages;
  std::vector<std::int64_t> characteristics;  ///< Win32_BIOS numbering (0-63)
};

class Firmware {
 public:
  virtual ~Firmware() = default;
  /// The BIOSes in the order the platform lists them; none when the machine shows no firmware
  /// tables; a failure when the platform cannot be asked.
  virtual Expected<std::vector<BiosFacts>> bioses() = 0;
};

}  // namespace profiler
