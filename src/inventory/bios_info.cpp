#include "inventory/bios_info.h"

#include <array>
#include <string_view>
#include <vector>

#include "common/number_format.h"
#include "common/visible_text.h"
#include "report/report_labels.h"

namespace profiler {
namespace {

constexpr std::array<std::string_view, 40> kCharacteristicTexts = {
    "reserved",
    "reserved",
    "unknown",
    "BIOS characteristics not supported",
    "ISA supported",
    "MCA supported",
    "EISA supported",
    "PCI supported",
    "PC Card (PCMCIA) supported",
    "Plug and Play supported",
    "APM is supported",
    "BIOS upgradable (Flash)",
    "BIOS shadowing allowed",
    "VL-VESA supported",
    "ESCD support available",
    "Boot from CD supported",
    "Selectable boot supported",
    "BIOS ROM socketed",
    "Boot from PC card (PCMCIA) supported",
    "EDD (Enhanced Disk Drive) specification supported",
    "Int 13h, Japanese Floppy for NEC 9800 1.2mb (3.5, 1k b/s, 360 RPM) supported",
    "Int 13h, Japanese Floppy for Toshiba 1.2mb (3.5, 360 RPM) supported",
    "Int 13h, 5.25 / 360 KB floppy services supported",
    "Int 13h, 5.25 /1.2MB floppy services supported",
    "Int 13h 3.5 / 720 KB floppy services supported",
    "Int 13h, 3.5 / 2.88 MB floppy services supported",
    "Int 5h, print screen service supported",
    "Int 9h, 8042 keyboard services supported",
    "Int 14h, serial services supported",
    "Int 17h, printer services supported",
    "Int 10h, CGA/Mono video aervices supported",
    "NEC PC-98",
    "ACPI supported",
    "USB Legacy supported",
    "AGP supported",
    "I2O boot supported",
    "LS-120 boot supported",
    "ATAPI ZIP drive boot supported",
    "1394 boot supported",
    "Smart battery supported",
};

constexpr std::array<std::string_view, 4> kStateTexts = {"deployable", "installable", "executable",
                                                         "running"};

enum class Shown { AsText, AsStateText, AsCharacteristic };

struct Row {
  std::string_view rowText;
  std::string_view property;
  std::string_view label;
  Shown shown = Shown::AsText;
  bool isArray = false;
  LineKind kind = LineKind::Fixed;  ///< the serial number names the machine
};

constexpr std::array<Row, 20> kRows = {{
    {"PrimaryBIOS", "PrimaryBIOS", "PrimaryBIOS"},
    {"Status", "Status", "Status"},
    {"BIOSVersion strings", "BIOSVersion", label::kBiosVersionStrings, Shown::AsText, true},
    {"Caption", "Caption", "Caption"},
    {"Description", "Description", "Description"},
    {"Name", "Name", "Name"},
    {"Manufacturer", "Manufacturer", "Manufacturer"},
    {"ReleaseDate", "ReleaseDate", "Release Date"},
    {"SerialNumber", "SerialNumber", "Serial Number", Shown::AsText, false, LineKind::Identifier},
    {"SMBIOSBIOSVersion", "SMBIOSBIOSVersion", "SMBIOSBIOSVersion"},
    {"SMBIOSMajorVersion", "SMBIOSMajorVersion", "SMBIOSMajorVersion"},
    {"SMBIOSMinorVersion", "SMBIOSMinorVersion", "SMBIOSMinorVersion"},
    {"SMBIOSPresent", "SMBIOSPresent", "SMBIOSPresent"},
    {"SoftwareElementID", "SoftwareElementID", "SoftwareElementID"},
    {"SoftwareElementState", "SoftwareElementState", "SoftwareElementState", Shown::AsStateText},
    {"Version", "Version", "Version"},
    {"InstallableLanguages", "InstallableLanguages", "InstallableLanguages"},
    {"CurrentLanguage", "CurrentLanguage", "CurrentLanguage"},
    {"ListOfLanguages", "ListOfLanguages", label::kAvailableLanguage, Shown::AsText, true},
    {"BIOS Characteristics", "BiosCharacteristics", label::kCharacteristic, Shown::AsCharacteristic,
     true},
}};

std::string scalarText(const WmiScalar& value, Shown shown) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    // The firmware's strings are the vendor's: their control characters show, never act.
    return shown == Shown::AsText ? visibleText(*text) : std::string();
  }
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    switch (shown) {
      case Shown::AsText:
        return decimal(*number);
      case Shown::AsStateText:
        return softwareElementStateText(*number);
      case Shown::AsCharacteristic:
        return biosCharacteristicText(*number);
    }
  }
  return {};  // no value
}

WmiScalar asScalar(const WmiValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  return std::monostate{};
}

void addRow(ListView& list, std::string_view rowText, const std::string& value, const Row& shape,
            const ReportLineSink& printReportLine) {
  int row = list.addRow("", std::string(rowText));
  if (!value.empty()) list.setSubItem(row, 1, value);
  if (printReportLine) {
    printReportLine({std::string(shape.label) + "\t", list.subItem(row, 1), shape.kind});
  }
}

void listInstance(ListView& list, const WmiInstance& bios, const ReportLineSink& printReportLine) {
  static const WmiValue kNoValue;
  for (const Row& row : kRows) {
    auto found = bios.find(row.property);
    const WmiValue& value = found == bios.end() ? kNoValue : found->second;
    if (row.isArray) {
      // An array property without a value, or not an array, gives no rows.
      const auto* elements = std::get_if<std::vector<WmiScalar>>(&value);
      if (elements == nullptr) continue;
      for (size_t index = 0; index < elements->size(); ++index) {
        addRow(list, index == 0 ? row.rowText : std::string_view(),
               scalarText((*elements)[index], row.shown), row, printReportLine);
      }
    } else {
      addRow(list, row.rowText, scalarText(asScalar(value), row.shown), row, printReportLine);
    }
  }
}

}  // namespace

std::string biosCharacteristicText(std::int64_t value) {
  if (value >= 0 && value < static_cast<std::int64_t>(kCharacteristicTexts.size())) {
    return std::string(kCharacteristicTexts[static_cast<size_t>(value)]);
  }
  // 40-47 are the BIOS vendor's and 48-63 the system vendor's in Win32_BIOS; newer SMBIOS
  // extension bits also land in 40-47.
  if (value >= 40 && value <= 47) return "reserved for BIOS vendor (" + decimal(value) + ")";
  if (value >= 48) return "reserved for system vendor (" + decimal(value) + ")";
  return "unknown (" + decimal(value) + ")";
}

std::string softwareElementStateText(std::int64_t value) {
  if (value < 0 || value >= static_cast<std::int64_t>(kStateTexts.size())) return {};
  return std::string(kStateTexts[static_cast<size_t>(value)]);
}

void BiosListing(ListView& ListView1, WmiQuery& wmi, const ReportLineSink& printReportLine) {
  auto instances = wmi.instancesOf("Win32_BIOS");
  if (!instances) return;
  for (const WmiInstance& bios : *instances) listInstance(ListView1, bios, printReportLine);
}

}  // namespace profiler
