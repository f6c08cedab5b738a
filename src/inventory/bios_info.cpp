/*
 * Lists what the firmware reports about each BIOS, as rows in a list view and, when a sink is
 * given, as lines of the report. A table of rows drives it: each entry has the text of its row,
 * its report label and a function that turns the facts into zero or more display strings.
 * BiosListing gets the facts and goes through the table for each BIOS, and addRow writes each
 * string to the list first and then reports what the list holds. The public text functions turn
 * numeric codes and dates into the strings the table uses.
 */
#include "inventory/bios_info.h"

#include <array>
#include <string_view>
#include <vector>

#include "common/number_format.h"
#include "common/visible_text.h"
#include "report/bios_labels.h"
#include "report/report_labels.h"

namespace profiler {
namespace {

// The position is the characteristic's value, so the order must not change and no entry may be
// left out: value 7 is "PCI supported", value 39 the last one here.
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

// Indexed by the state's number, from 0 for "deployable" to 3 for "running".
constexpr std::array<std::string_view, 4> kStateTexts = {"deployable", "installable", "executable",
                                                         "running"};

// Indexed by the numeric value of BiosStatus, so the order has to follow that enumeration.
constexpr std::array<std::string_view, 12> kStatusTexts = {
    "OK",       "Error",   "Degraded", "Unknown",    "Pred Fail",  "Starting",
    "Stopping", "Service", "Stressed", "NonRecover", "No Contact", "Lost Comm"};

// The firmware's strings are the vendor's: their control characters show, never act.
std::vector<std::string> text(const std::optional<std::string>& value) {
  // An unset value still gives one element, an empty string, which is what keeps its row in the
  // list.
  return {value ? visibleText(*value) : std::string()};
}
std::vector<std::string> flag(std::optional<bool> value) {
  return {value ? (*value ? "True" : "False") : std::string()};
}
std::vector<std::string> number(std::optional<std::int64_t> value) {
  return {value ? decimal(*value) : std::string()};
}
// Unlike the single-value helpers, this returns nothing for an empty list, so such a row is left
// out altogether.
std::vector<std::string> texts(const std::vector<std::string>& values) {
  std::vector<std::string> shown;
  for (const std::string& value : values) shown.push_back(visibleText(value));
  return shown;
}

/// One row per value (a list gives one row per element, none when it is empty); a value that is
/// not known gives a row without text.
struct Row {
  std::string_view rowText;
  std::string_view label;
  std::vector<std::string> (*values)(const BiosFacts&);
  LineKind kind = LineKind::Fixed;  ///< the serial number names the machine
};

using B = const BiosFacts&;
namespace bios = label::bios;
// The order here is the order of the rows and of the report lines. The lambdas capture nothing,
// which lets them convert to the plain function pointer in Row. An entry without a kind is Fixed;
// the serial number is marked Identifier.
constexpr std::array<Row, 20> kRows = {{
    {"PrimaryBIOS", bios::kPrimaryBIOS, [](B b) { return flag(b.primary); }},
    {"Status", bios::kStatus,
     [](B b) {
       return std::vector<std::string>{b.status ? biosStatusText(*b.status) : std::string()};
     }},
    {"BIOSVersion strings", label::kBiosVersionStrings,
     [](B b) { return texts(b.versionStrings); }},
    {"Caption", bios::kCaption, [](B b) { return text(b.caption); }},
    {"Description", bios::kDescription, [](B b) { return text(b.description); }},
    {"Name", bios::kName, [](B b) { return text(b.name); }},
    {"Manufacturer", bios::kManufacturer, [](B b) { return text(b.manufacturer); }},
    {"ReleaseDate", bios::kReleaseDate,
     [](B b) {
       return std::vector<std::string>{b.releaseDate ? cimDateText(*b.releaseDate) : std::string()};
     }},
    {"SerialNumber", bios::kSerialNumber, [](B b) { return text(b.serialNumber); },
     LineKind::Identifier},
    {"SMBIOSBIOSVersion", bios::kSMBIOSBIOSVersion, [](B b) { return text(b.smbiosBiosVersion); }},
    {"SMBIOSMajorVersion", bios::kSMBIOSMajorVersion,
     [](B b) { return number(b.smbiosMajorVersion); }},
    {"SMBIOSMinorVersion", bios::kSMBIOSMinorVersion,
     [](B b) { return number(b.smbiosMinorVersion); }},
    {"SMBIOSPresent", bios::kSMBIOSPresent, [](B b) { return flag(b.smbiosPresent); }},
    {"SoftwareElementID", bios::kSoftwareElementID, [](B b) { return text(b.softwareElementId); }},
    {"SoftwareElementState", bios::kSoftwareElementState,
     [](B b) {
       return std::vector<std::string>{
           b.softwareElementState
               ? softwareElementStateText(static_cast<std::int64_t>(*b.softwareElementState))
               : std::string()};
     }},
    {"Version", bios::kVersion, [](B b) { return text(b.version); }},
    {"InstallableLanguages", bios::kInstallableLanguages,
     [](B b) { return number(b.installableLanguages); }},
    {"CurrentLanguage", bios::kCurrentLanguage, [](B b) { return text(b.currentLanguage); }},
    {"ListOfLanguages", label::kAvailableLanguage, [](B b) { return texts(b.languages); }},
    {"BIOS Characteristics", label::kCharacteristic,
     [](B b) {
       // One string per characteristic, in the order the facts hold them; with no characteristics
       // there is no row.
       std::vector<std::string> shown;
       for (std::int64_t value : b.characteristics) shown.push_back(biosCharacteristicText(value));
       return shown;
     }},
}};

void addRow(ListView& list, std::string_view rowText, const std::string& value, const Row& shape,
            const ReportLineSink& printReportLine) {
  int row = list.addRow("", std::string(rowText));
  // An empty value leaves the second column unset, but the row itself stays and its report line is
  // still printed.
  if (!value.empty()) list.setSubItem(row, 1, value);
  if (printReportLine) {
    // The value is read back from the list rather than taken from the parameter, so the report
    // line carries what the list view holds.
    printReportLine({std::string(shape.label) + "\t", list.subItem(row, 1), shape.kind});
  }
}

void listBios(ListView& list, const BiosFacts& bios, const ReportLineSink& printReportLine) {
  for (const Row& row : kRows) {
    std::vector<std::string> values = row.values(bios);
    for (size_t index = 0; index < values.size(); ++index) {
      // Only the first value of a row carries its text; the following ones leave it blank and read
      // as a continuation. Two languages give "ListOfLanguages" once and then a row without text.
      // The report label, in contrast, is repeated on each line.
      addRow(list, index == 0 ? row.rowText : std::string_view(), values[index], row,
             printReportLine);
    }
  }
}

}  // namespace

std::string biosCharacteristicText(std::int64_t value) {
  // The lower bound is tested before the cast to size_t, which would turn a negative value into a
  // huge index.
  if (value >= 0 && value < static_cast<std::int64_t>(kCharacteristicTexts.size())) {
    return std::string(kCharacteristicTexts[static_cast<size_t>(value)]);
  }
  // 40-47 are the BIOS vendor's and 48-63 the system vendor's in Win32_BIOS; newer SMBIOS
  // extension bits also land in 40-47.
  if (value >= 40 && value <= 47) return "reserved for BIOS vendor (" + decimal(value) + ")";
  // There is no upper limit here, so values above 63 get this text as well, and only negative ones
  // reach the last line.
  if (value >= 48) return "reserved for system vendor (" + decimal(value) + ")";
  return "unknown (" + decimal(value) + ")";
}

std::string softwareElementStateText(std::int64_t value) {
  // A state outside the table gives an empty string, which is shown the same way as an unset
  // state.
  if (value < 0 || value >= static_cast<std::int64_t>(kStateTexts.size())) return {};
  return std::string(kStateTexts[static_cast<size_t>(value)]);
}

std::string cimDateText(const BiosDate& date) {
  // Each field at its width, zero-filled; the time of day and the offset are always zero.
  auto padded = [](int value, size_t width) {
    std::string digits = decimal(static_cast<std::int64_t>(value));
    // Pads but never cuts: a number already at or over the width is kept whole. The 7th of March
    // 1999 becomes "19990307000000.000000+000".
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
  };
  return padded(date.year, 4) + padded(date.month, 2) + padded(date.day, 2) + "000000.000000+000";
}

std::string biosStatusText(BiosStatus status) {
  // A negative status would become a very large index in this cast, so the single upper bound
  // below covers both ends.
  auto index = static_cast<size_t>(status);
  return index < kStatusTexts.size() ? std::string(kStatusTexts[index]) : std::string();
}

void BiosListing(ListView& ListView1, Firmware& firmware, const ReportLineSink& printReportLine) {
  auto bioses = firmware.bioses();
  // When the firmware gives no result, nothing is added to the list and nothing is printed.
  if (!bioses) return;
  // The rows of several BIOSes follow one another in the same list, with no separator between
  // them.
  for (const BiosFacts& bios : *bioses) listBios(ListView1, bios, printReportLine);
}

}  // namespace profiler
