#include "platform/firmware/firmware_posix.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linux/smbios_table.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

TEST(BiosDateFromDmi, ReadsMonthDayYear) {
  struct Case {
    std::string date;
    std::optional<BiosDate> parsed;
  };
  // The text has the month first, BiosDate the year. Only two-digit months and days with slashes
  // are accepted; anything else gives no date rather than a guess.
  const Case cases[] = {
      {"03/14/2019", BiosDate{2019, 3, 14}},
      {"12/31/99", BiosDate{1999, 12, 31}},  // SMBIOS: two digits mean 19YY
      {"2019-03-14", std::nullopt},
      {"3/14/2019", std::nullopt},
      {"ab/cd/efgh", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(biosDateFromDmi(c.date), c.parsed);
  }
}

TEST(AcpiBiosVersion, JoinsOemIdAndHexRevision) {
  // Builds a 36-byte ACPI table header with the OEM id at offset 10 and the revision at 24, lowest
  // byte first: 0x01072009 is stored as 09 20 07 01. The id must have exactly six characters,
  // because a shorter one would shrink the string and shift the revision.
  auto header = [](std::string oemId, std::uint32_t revision) {
    std::string h(36, '\0');
    h.replace(0, 4, "XSDT");
    h.replace(10, 6, oemId);
    for (int i = 0; i < 4; ++i) h[24 + i] = static_cast<char>((revision >> (8 * i)) & 0xFF);
    return h;
  };
  struct Case {
    const char* name;
    std::string header;
    std::optional<std::string> version;
  };
  // The revision is printed without leading zeros, so 0x01072009 becomes 1072009. The id keeps its
  // padding, which is why two blanks stand before the dash after BOCHS.
  const Case cases[] = {
      {"AMI board", header("ALASKA", 0x01072009), "ALASKA - 1072009"},
      {"padding kept", header("BOCHS ", 0x1), "BOCHS  - 1"},
      {"revision zero", header("DELL  ", 0), "DELL   - 0"},
      {"upper-case hex", header("LENOVO", 0xABCDEF), "LENOVO - ABCDEF"},
      {"cut short", std::string("XSDT\0\0", 6), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(acpiBiosVersion(c.header), c.version);
  }
}

TEST(SmbiosEntryPoint, ReadsTheVersionOfEachAnchor) {
  struct Case {
    const char* name;
    std::string entryPoint;
    std::optional<std::pair<int, int>> version;
  };
  // The explicit lengths keep the zero bytes, at which a plain literal would end. Each string
  // stops right after the version: bytes 7 and 8 for _SM3_, 6 and 7 for _SM_, and byte 14 for
  // _DMI_, where 0x27 holds 2 and 7 in its two halves.
  std::string sm3("_SM3_\0\x18\x03\x02", 9);
  std::string sm2("_SM_\0\x1f\x02\x08", 8);
  std::string dmi = "_DMI_" + std::string(9, '\0') + "\x27";
  const Case cases[] = {
      {"SMBIOS 3", sm3, std::pair{3, 2}},
      {"SMBIOS 2", sm2, std::pair{2, 8}},
      {"legacy DMI, BCD", dmi, std::pair{2, 7}},
      {"unknown anchor", "_XYZ_1234567890", std::nullopt},
      {"cut short", "_SM3_", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = parseSmbiosEntryPoint(c.entryPoint);
    // Presence is compared first, so the expected version can be dereferenced below.
    ASSERT_EQ(v.has_value(), c.version.has_value());
    if (v) {
      EXPECT_EQ(std::pair(v->major, v->minor), *c.version);
    }
  }
}

TEST(BiosCharacteristicValues, MapsQwordBitsThenBothExtensionBytes) {
  struct Case {
    const char* name;
    std::uint64_t qword;
    std::optional<std::uint8_t> ext1, ext2;
    std::vector<int> values;
  };
  // Bit n of the qword gives value n for bits 0 to 31, of the first extension byte 32 + n and of
  // the second 40 + n. So 0x0D, bits 0, 2 and 3, gives 40, 42 and 43, and 0x80 in the first gives
  // 39. Qword bits from 32 up are skipped, as their numbers belong to the extension bytes. Bit 3
  // means the characteristics are not supported and suppresses all others.
  const Case cases[] = {
      {"AMI UEFI board", 0x3f8b9c80, 0x03, 0x0D, {7,  10, 11, 12, 15, 16, 17, 19, 23, 24,
                                                  25, 26, 27, 28, 29, 32, 33, 40, 42, 43}},
      {"vendor bits 32-63 skipped", 0xFFFF'0000'0000'0080ull, std::nullopt, std::nullopt, {7}},
      {"not supported", 0x8 | 0x80, 0x01, 0x01, {3}},
      {"SMBIOS 2.1: one extension byte", 0x10, 0x80, std::nullopt, {4, 39}},
      {"nothing set", 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(biosCharacteristicValues(c.qword, c.ext1, c.ext2), c.values);
  }
}

TEST(SmbiosTable, CutOffOrEmptyTablesGiveNoFacts) {
  std::string fixture;
  {
    FILE* f = std::fopen(PROFILER_FIXTURES "/linux/bios-root/sys/firmware/dmi/tables/DMI", "rb");
    ASSERT_NE(f, nullptr);
    char buffer[1024];
    // At most 1024 bytes are read, so the fixture table has to fit in that.
    size_t got = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    fixture.assign(buffer, got);
  }
  // Every prefix parses without reading past its end; the whole table gives every fact.
  for (size_t length = 0; length < fixture.size(); ++length) {
    SCOPED_TRACE(length);
    SmbiosFacts facts = parseSmbiosTable(std::string_view(fixture).substr(0, length));
    // The language facts come together or not at all: once a count is reported, both names must be
    // there, even if the table is cut later on.
    if (facts.installableLanguages) {
      EXPECT_EQ(facts.languages.size(), 2u);
    }
  }
  SmbiosFacts whole = parseSmbiosTable(fixture);
  EXPECT_TRUE(whole.hasBiosInformation);
  EXPECT_EQ(whole.systemSerialNumber, "System Serial Number");
  EXPECT_EQ(whole.currentLanguage, "en|US|iso8859-1");
  // A structure claiming a length below its header ends the walk.
  EXPECT_FALSE(parseSmbiosTable(std::string("\x00\x02\x00\x00\x00\x00", 6)).hasBiosInformation);
}

std::vector<BiosFacts> biosOf(const std::string& machine) {
  PosixFirmware firmware(FileRoot::fixture(std::string(PROFILER_FIXTURES "/linux/") + machine));
  auto bioses = firmware.bioses();
  // EXPECT, because ASSERT returns without a value and does not fit this return type. After a
  // failure the empty list makes callers that expect one BIOS stop at their size check.
  EXPECT_TRUE(bioses.ok());
  return bioses.ok() ? *bioses : std::vector<BiosFacts>{};
}

using Texts = std::vector<std::string>;

TEST(PosixFirmware, DescribesTheBiosAsRootSeesIt) {
  auto bioses = biosOf("bios-root");
  ASSERT_EQ(bioses.size(), 1u);
  const BiosFacts& bios = bioses[0];
  EXPECT_EQ(bios.primary, true);
  EXPECT_EQ(bios.status, BiosStatus::Ok);
  // The ACPI text comes first and is also the version; the DMI version follows.
  EXPECT_EQ(bios.versionStrings, (Texts{"ALASKA - 1072009", "0401"}));
  for (const auto* text : {&bios.caption, &bios.description, &bios.name, &bios.smbiosBiosVersion,
                           &bios.softwareElementId}) {
    EXPECT_EQ(*text, "0401");
  }
  EXPECT_EQ(bios.manufacturer, "American Megatrends Inc.");
  EXPECT_EQ(bios.releaseDate, (BiosDate{2019, 3, 14}));
  EXPECT_EQ(bios.serialNumber, "System Serial Number");
  EXPECT_EQ(bios.smbiosMajorVersion, 3);
  EXPECT_EQ(bios.smbiosMinorVersion, 2);
  EXPECT_EQ(bios.smbiosPresent, true);
  EXPECT_EQ(bios.softwareElementState, SoftwareElementState::Running);
  EXPECT_EQ(bios.version, "ALASKA - 1072009");
  EXPECT_EQ(bios.installableLanguages, 2);
  EXPECT_EQ(bios.currentLanguage, "en|US|iso8859-1");
  EXPECT_EQ(bios.languages, (Texts{"en|US|iso8859-1", "fr|FR|iso8859-1"}));
  // The same values as in the AMI UEFI board case, now read from the fixture's table.
  EXPECT_EQ(bios.characteristics,
            (std::vector<std::int64_t>{7,  10, 11, 12, 15, 16, 17, 19, 23, 24,
                                       25, 26, 27, 28, 29, 32, 33, 40, 42, 43}));
}

TEST(PosixFirmware, WithoutRootTheRootOnlyFactsAreUnknown) {
  auto bioses = biosOf("bios-user");
  ASSERT_EQ(bioses.size(), 1u);
  const BiosFacts& bios = bioses[0];
  // Without the ACPI text the DMI version stands alone, and version below is unknown instead of
  // falling back to it.
  EXPECT_EQ(bios.versionStrings, (Texts{"0401"}));
  // The two-digit rule turns a year written as 19 into 1919.
  EXPECT_EQ(bios.releaseDate, (BiosDate{1919, 3, 14}));
  // Facts that could not be read are nullopt, not zero or empty text.
  EXPECT_EQ(bios.serialNumber, std::nullopt);
  EXPECT_EQ(bios.smbiosMajorVersion, std::nullopt);
  EXPECT_EQ(bios.smbiosMinorVersion, std::nullopt);
  EXPECT_EQ(bios.version, std::nullopt);
  EXPECT_EQ(bios.installableLanguages, std::nullopt);
  EXPECT_EQ(bios.currentLanguage, std::nullopt);
  EXPECT_TRUE(bios.languages.empty());
  EXPECT_TRUE(bios.characteristics.empty());
  EXPECT_EQ(bios.manufacturer, "American Megatrends Inc.");
}

// A machine whose kernel shows no serial number file and only the older ACPI root table: the
// serial comes from the SMBIOS table, the version from the RSDT.
TEST(PosixFirmware, FallsBackToTheTableSerialAndTheRsdt) {
  test::TempFolder root;
  namespace fs = std::filesystem;
  fs::copy(std::string(PROFILER_FIXTURES "/linux/bios-root"), root.path(),
           fs::copy_options::recursive);
  fs::remove(root.path() / "sys/class/dmi/id/product_serial");
  const fs::path tables = root.path() / "sys/firmware/acpi/tables";
  fs::rename(tables / "XSDT", tables / "RSDT");
  PosixFirmware firmware(FileRoot::fixture(root.string()));
  auto bioses = firmware.bioses();
  ASSERT_TRUE(bioses.ok());
  ASSERT_EQ(bioses->size(), 1u);
  EXPECT_EQ((*bioses)[0].serialNumber, "System Serial Number");
  EXPECT_EQ((*bioses)[0].version, "ALASKA - 1072009");
}

// biosOf also expects success, so missing DMI must be an empty list and not an error.
TEST(PosixFirmware, NoDmiMeansNoBios) { EXPECT_TRUE(biosOf("no-dmi").empty()); }

}  // namespace
}  // namespace profiler
