#include "platform/wmi_query/wmi_query_posix.h"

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

WmiValue textOrNone(const std::optional<std::string>& text) {
  if (!text) return std::monostate{};
  return *text;
}

}  // namespace

std::optional<std::string> wmiDateFromBiosDate(std::string_view date) {
  if (date.size() != 10 && date.size() != 8) return std::nullopt;
  if (date[2] != '/' || date[5] != '/') return std::nullopt;
  std::string_view month = date.substr(0, 2), day = date.substr(3, 2), year = date.substr(6);
  if (!allDigits(month) || !allDigits(day) || !allDigits(year)) return std::nullopt;
  // SMBIOS: a two-digit year means 19YY.
  std::string fullYear = year.size() == 2 ? "19" + std::string(year) : std::string(year);
  return fullYear + std::string(month) + std::string(day) + "000000.000000+000";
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

PosixWmiQuery::PosixWmiQuery(FileRoot root) : root_(std::move(root)) {}

Expected<std::vector<WmiInstance>> PosixWmiQuery::instancesOf(std::string_view className) {
  if (className != "Win32_BIOS") {
    return failure(ErrorKind::NotSupported,
                   "no Linux source for the class " + std::string(className));
  }
  std::vector<WmiInstance> instances;
  std::error_code error;
  if (!std::filesystem::is_directory(root_.path("sys/class/dmi/id"), error)) {
    return instances;  // no DMI: no instance
  }

  const auto vendor = readAttribute(root_, "sys/class/dmi/id/bios_vendor");
  const auto version = readAttribute(root_, "sys/class/dmi/id/bios_version");
  const auto date = readAttribute(root_, "sys/class/dmi/id/bios_date");

  // Root-only sources: the raw tables and the ACPI root table.
  std::optional<std::string> acpiVersion;
  auto acpiTable = readTable(root_, "sys/firmware/acpi/tables/XSDT");
  if (!acpiTable) acpiTable = readTable(root_, "sys/firmware/acpi/tables/RSDT");
  if (acpiTable) acpiVersion = acpiBiosVersion(*acpiTable);

  std::optional<SmbiosVersion> smbiosVersion;
  if (auto ep = readTable(root_, "sys/firmware/dmi/tables/smbios_entry_point")) {
    smbiosVersion = parseSmbiosEntryPoint(*ep);
  }
  std::optional<SmbiosFacts> tables;
  if (auto table = readTable(root_, "sys/firmware/dmi/tables/DMI")) {
    tables = parseSmbiosTable(*table);
  }

  WmiInstance bios;
  bios["PrimaryBIOS"] = true;
  bios["Status"] = std::string("OK");
  std::vector<WmiScalar> versions;
  if (acpiVersion) versions.emplace_back(*acpiVersion);
  if (version) versions.emplace_back(*version);
  bios["BIOSVersion"] = std::move(versions);
  for (const char* name :
       {"Caption", "Description", "Name", "SMBIOSBIOSVersion", "SoftwareElementID"}) {
    bios[name] = textOrNone(version);
  }
  bios["Manufacturer"] = textOrNone(vendor);
  bios["ReleaseDate"] = textOrNone(date ? wmiDateFromBiosDate(*date) : std::nullopt);

  std::optional<std::string> serial = readAttribute(root_, "sys/class/dmi/id/product_serial");
  if (!serial && tables) serial = tables->systemSerialNumber;
  bios["SerialNumber"] = textOrNone(serial);
  if (smbiosVersion) {
    bios["SMBIOSMajorVersion"] = std::int64_t{smbiosVersion->major};
    bios["SMBIOSMinorVersion"] = std::int64_t{smbiosVersion->minor};
  } else {
    bios["SMBIOSMajorVersion"] = std::monostate{};
    bios["SMBIOSMinorVersion"] = std::monostate{};
  }
  bios["SMBIOSPresent"] = true;
  bios["SoftwareElementState"] = std::int64_t{3};  // running
  bios["Version"] = textOrNone(acpiVersion);

  bios["InstallableLanguages"] = std::monostate{};
  bios["CurrentLanguage"] = std::monostate{};
  if (tables && tables->installableLanguages) {
    bios["InstallableLanguages"] = std::int64_t{*tables->installableLanguages};
    bios["CurrentLanguage"] = textOrNone(tables->currentLanguage);
    std::vector<WmiScalar> languages(tables->languages.begin(), tables->languages.end());
    bios["ListOfLanguages"] = std::move(languages);
  }
  if (tables && tables->hasBiosInformation) {
    std::vector<WmiScalar> characteristics;
    for (int value : tables->biosCharacteristics) characteristics.emplace_back(std::int64_t{value});
    bios["BiosCharacteristics"] = std::move(characteristics);
  }
  instances.push_back(std::move(bios));
  return instances;
}

}  // namespace profiler
