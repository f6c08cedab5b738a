#include "platform/firmware/firmware_posix.h"

#include <filesystem>

#include "platform/linux/smbios_table.h"

namespace profiler {
namespace {

// The raw SMBIOS table is at most 64 KiB for 2.x; 3.x allows more, and no real one comes near.
constexpr size_t kMaxTableSize = 1 << 20;

// The file's bytes; nothing when it cannot be read (the raw tables are root-only) or is larger
// than any real table, which would be no table at all.
std::optional<std::string> readTable(const FileRoot& root, std::string_view inside) {
  Expected<std::string> content = root.read(inside, kMaxTableSize);
  if (!content) return std::nullopt;
  return std::move(*content);
}

// A sysfs attribute without its closing newline; nothing when it cannot be read (root-only).
std::optional<std::string> readAttribute(const FileRoot& root, std::string_view inside) {
  auto text = readTable(root, inside);
  if (!text) return std::nullopt;
  while (!text->empty() && (text->back() == '\n' || text->back() == '\0')) text->pop_back();
  return text;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<BiosDate> biosDateFromDmi(std::string_view date) {
  if (date.size() != 10 && date.size() != 8) return std::nullopt;
  if (date[2] != '/' || date[5] != '/') return std::nullopt;
  std::string_view month = date.substr(0, 2), day = date.substr(3, 2), year = date.substr(6);
  if (!allDigits(month) || !allDigits(day) || !allDigits(year)) return std::nullopt;
  // SMBIOS: a two-digit year means 19YY.
  int fullYear = year.size() == 2 ? 1900 + number(year) : number(year);
  return BiosDate{fullYear, number(month), number(day)};
}

std::optional<std::string> acpiBiosVersion(std::string_view header) {
  // ACPI 6.5, 5.2.6: OEM ID at offset 10 (6 bytes), OEM revision at 24 (u32, little-endian).
  if (header.size() < 28) return std::nullopt;
  std::uint32_t revision = 0;
  for (int i = 0; i < 4; ++i) {
    revision |= std::uint32_t{static_cast<std::uint8_t>(header[24 + i])} << (8 * i);
  }
  const char* digits = "0123456789ABCDEF";
  std::string hex;
  do {
    hex.insert(hex.begin(), digits[revision & 0xF]);
    revision >>= 4;
  } while (revision != 0);
  std::string oemId(header.substr(10, 6));
  // Padding blanks stay; a NUL would cut the text short on Windows, so it ends the ID here.
  if (size_t nul = oemId.find('\0'); nul != std::string::npos) oemId.resize(nul);
  return oemId + " - " + hex;
}

namespace {

// The BIOS version the ACPI root table's header names: the XSDT's, or without one the RSDT's.
std::optional<std::string> acpiVersionOf(const FileRoot& root) {
  auto acpiTable = readTable(root, "sys/firmware/acpi/tables/XSDT");
  if (!acpiTable) acpiTable = readTable(root, "sys/firmware/acpi/tables/RSDT");
  if (!acpiTable) return std::nullopt;
  return acpiBiosVersion(*acpiTable);
}

// What only the raw SMBIOS tables tell: the serial number when the kernel's own file lacks it,
// the languages and the characteristics.
void addTableFacts(BiosFacts& bios, const SmbiosFacts& tables) {
  if (!bios.serialNumber) bios.serialNumber = tables.systemSerialNumber;
  if (tables.installableLanguages) {
    bios.installableLanguages = *tables.installableLanguages;
    bios.currentLanguage = tables.currentLanguage;
    bios.languages = tables.languages;
  }
  if (tables.hasBiosInformation) {
    bios.characteristics.assign(tables.biosCharacteristics.begin(),
                                tables.biosCharacteristics.end());
  }
}

}  // namespace

PosixFirmware::PosixFirmware(FileRoot root) : root_(std::move(root)) {}

Expected<std::vector<BiosFacts>> PosixFirmware::bioses() {
  std::vector<BiosFacts> found;
  std::error_code error;
  if (!std::filesystem::is_directory(root_.path("sys/class/dmi/id"), error)) {
    return found;  // no DMI: no BIOS to describe
  }

  const auto vendor = readAttribute(root_, "sys/class/dmi/id/bios_vendor");
  const auto version = readAttribute(root_, "sys/class/dmi/id/bios_version");
  const auto date = readAttribute(root_, "sys/class/dmi/id/bios_date");

  // Root-only sources: the raw tables and the ACPI root table.
  const std::optional<std::string> acpiVersion = acpiVersionOf(root_);

  std::optional<SmbiosVersion> smbiosVersion;
  if (auto ep = readTable(root_, "sys/firmware/dmi/tables/smbios_entry_point")) {
    smbiosVersion = parseSmbiosEntryPoint(*ep);
  }
  std::optional<SmbiosFacts> tables;
  if (auto table = readTable(root_, "sys/firmware/dmi/tables/DMI")) {
    tables = parseSmbiosTable(*table);
  }

  // The one BIOS the kernel shows is the machine's own, and it is running.
  BiosFacts bios;
  bios.primary = true;
  bios.status = BiosStatus::Ok;
  if (acpiVersion) bios.versionStrings.push_back(*acpiVersion);
  if (version) bios.versionStrings.push_back(*version);
  bios.caption = version;
  bios.description = version;
  bios.name = version;
  bios.smbiosBiosVersion = version;
  bios.softwareElementId = version;
  bios.manufacturer = vendor;
  if (date) bios.releaseDate = biosDateFromDmi(*date);

  bios.serialNumber = readAttribute(root_, "sys/class/dmi/id/product_serial");
  if (smbiosVersion) {
    bios.smbiosMajorVersion = smbiosVersion->major;
    bios.smbiosMinorVersion = smbiosVersion->minor;
  }
  bios.smbiosPresent = true;
  bios.softwareElementState = SoftwareElementState::Running;
  bios.version = acpiVersion;
  if (tables) addTableFacts(bios, *tables);
  found.push_back(std::move(bios));
  return found;
}

}  // namespace profiler
