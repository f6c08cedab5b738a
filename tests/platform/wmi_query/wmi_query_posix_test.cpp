/*
 * These tests check how a Win32_BIOS answer is put together on Linux from firmware data. The first
 * ones feed hand-made bytes to the parsers for dates, the ACPI header, the SMBIOS entry point, the
 * characteristics and the table. The later ones run the whole query over recorded file trees: one
 * as root sees it, one as a plain user sees it and one without DMI data. Together they fix which
 * properties get a value, which stay without one and which are left out.
 */
#include "platform/wmi_query/wmi_query_posix.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linux/smbios_table.h"

namespace profiler {
namespace {

// The date is month, day, year with slashes and two digits for month and day, so 3/14/2019 is
// refused. The time part is filled with zeros.
TEST(WmiDateFromBiosDate, ConvertsDmiDatesToTheWmiForm) {
  struct Case {
    std::string date;
    std::optional<std::string> wmi;
  };
  const Case cases[] = {
      {"03/14/2019", "20190314000000.000000+000"},
      {"12/31/99", "19991231000000.000000+000"},  // SMBIOS: two digits mean 19YY
      {"2019-03-14", std::nullopt},
      {"3/14/2019", std::nullopt},
      {"ab/cd/efgh", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(wmiDateFromBiosDate(c.date), c.wmi);
  }
}

TEST(AcpiBiosVersion, JoinsOemIdAndHexRevision) {
  // Builds a 36-byte ACPI table header with just the fields the parser needs: the signature at
  // offset 0, the OEM id at 10 and the revision at 24. The ids in the cases have exactly six
  // characters, which keeps the later offsets in place.
  auto header = [](std::string oemId, std::uint32_t revision) {
    std::string h(36, '\0');
    h.replace(0, 4, "XSDT");
    h.replace(10, 6, oemId);
    // The revision is stored lowest byte first: 0x01072009 becomes 09 20 07 01. Printed in hex it
    // loses its leading zero and reads 1072009.
    for (int i = 0; i < 4; ++i) h[24 + i] = static_cast<char>((revision >> (8 * i)) & 0xFF);
    return h;
  };
  struct Case {
    const char* name;
    std::string header;
    std::optional<std::string> version;
  };
  // The id is used with its padding, so "BOCHS " followed by " - 1" shows two spaces. A header of
  // six bytes ends before the fields and gives no version.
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
  // The lengths are given because the literals hold a NUL, at which a plain conversion would stop.
  // The version stands in bytes 7 and 8 after this anchor, and in bytes 6 and 7 after the next
  // one.
  std::string sm3("_SM3_\0\x18\x03\x02", 9);
  std::string sm2("_SM_\0\x1f\x02\x08", 8);
  // The legacy anchor has one version byte at offset 14, with one digit in each half: 0x27 is 2.7.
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
    // This must hold before the comparison below, which reads the expected version whenever a
    // parsed one exists.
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
  // A set bit n below 32 gives the value n; bit n of the first extension byte gives 32 + n and of
  // the second 40 + n. So 0x0D, with bits 0, 2 and 3, adds 40, 42 and 43. Bit 3 of the first
  // number means that characteristics are not supported, and then 3 is the only value, whatever
  // else is set.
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
    size_t got = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    fixture.assign(buffer, got);
  }
  // Every prefix parses without reading past its end; the whole table gives every fact.
  for (size_t length = 0; length < fixture.size(); ++length) {
    SCOPED_TRACE(length);
    SmbiosFacts facts = parseSmbiosTable(std::string_view(fixture).substr(0, length));
    // A cut may lose the language facts altogether, but it must not leave a count without both of
    // its languages.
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

// Asks a recorded machine for its BIOS. ASSERT cannot be used in a function that returns a value,
// so a failed query is recorded here and gives an empty list, on which the caller's size check
// then stops.
std::vector<WmiInstance> biosOf(const std::string& machine) {
  PosixWmiQuery wmi(FileRoot::fixture(std::string(PROFILER_FIXTURES "/linux/") + machine));
  auto instances = wmi.instancesOf("Win32_BIOS");
  EXPECT_TRUE(instances.ok());
  return instances.ok() ? *instances : std::vector<WmiInstance>{};
}

// Each item is made a std::string first, so that the list surely holds texts.
std::vector<WmiScalar> texts(std::initializer_list<const char*> items) {
  std::vector<WmiScalar> v;
  for (const char* item : items) v.emplace_back(std::string(item));
  return v;
}

TEST(PosixWmiQuery, AnswersWin32BiosAsRootSeesIt) {
  auto instances = biosOf("bios-root");
  ASSERT_EQ(instances.size(), 1u);
  WmiInstance& bios = instances[0];
  EXPECT_EQ(bios["PrimaryBIOS"], WmiValue(true));
  EXPECT_EQ(bios["Status"], WmiValue(std::string("OK")));
  // The ACPI version comes first and the SMBIOS one second; Version below repeats only the first.
  EXPECT_EQ(bios["BIOSVersion"], WmiValue(texts({"ALASKA - 1072009", "0401"})));
  for (const char* name :
       {"Caption", "Description", "Name", "SMBIOSBIOSVersion", "SoftwareElementID"}) {
    EXPECT_EQ(bios[name], WmiValue(std::string("0401"))) << name;
  }
  EXPECT_EQ(bios["Manufacturer"], WmiValue(std::string("American Megatrends Inc.")));
  EXPECT_EQ(bios["ReleaseDate"], WmiValue(std::string("20190314000000.000000+000")));
  EXPECT_EQ(bios["SerialNumber"], WmiValue(std::string("System Serial Number")));
  EXPECT_EQ(bios["SMBIOSMajorVersion"], WmiValue(std::int64_t{3}));
  EXPECT_EQ(bios["SMBIOSMinorVersion"], WmiValue(std::int64_t{2}));
  EXPECT_EQ(bios["SMBIOSPresent"], WmiValue(true));
  EXPECT_EQ(bios["SoftwareElementState"], WmiValue(std::int64_t{3}));
  EXPECT_EQ(bios["Version"], WmiValue(std::string("ALASKA - 1072009")));
  EXPECT_EQ(bios["InstallableLanguages"], WmiValue(std::int64_t{2}));
  EXPECT_EQ(bios["CurrentLanguage"], WmiValue(std::string("en|US|iso8859-1")));
  EXPECT_EQ(bios["ListOfLanguages"], WmiValue(texts({"en|US|iso8859-1", "fr|FR|iso8859-1"})));
  // The list is the one the first case of BiosCharacteristicValues expects, here wrapped as 64-bit
  // scalars.
  std::vector<WmiScalar> characteristics;
  for (int v : {7, 10, 11, 12, 15, 16, 17, 19, 23, 24, 25, 26, 27, 28, 29, 32, 33, 40, 42, 43}) {
    characteristics.emplace_back(std::int64_t{v});
  }
  EXPECT_EQ(bios["BiosCharacteristics"], WmiValue(characteristics));
}

TEST(PosixWmiQuery, WithoutRootTheRootOnlyFieldsHaveNoValue) {
  auto instances = biosOf("bios-user");
  ASSERT_EQ(instances.size(), 1u);
  WmiInstance& bios = instances[0];
  // Without the ACPI table the first entry is dropped, not left empty.
  EXPECT_EQ(bios["BIOSVersion"], WmiValue(texts({"0401"})));
  // The year fits the 19YY rule for two digits: 03/14/19 becomes 19190314.
  EXPECT_EQ(bios["ReleaseDate"], WmiValue(std::string("19190314000000.000000+000")));
  // These properties are present but hold no value, unlike the two lists below, which are missing
  // altogether.
  for (const char* name : {"SerialNumber", "SMBIOSMajorVersion", "SMBIOSMinorVersion", "Version",
                           "InstallableLanguages", "CurrentLanguage"}) {
    EXPECT_EQ(bios[name], WmiValue(std::monostate{})) << name;
  }
  // Looking with count does not add the key, as the index operator would.
  EXPECT_EQ(bios.count("ListOfLanguages"), 0u);
  EXPECT_EQ(bios.count("BiosCharacteristics"), 0u);
  EXPECT_EQ(bios["Manufacturer"], WmiValue(std::string("American Megatrends Inc.")));
}

TEST(PosixWmiQuery, NoDmiMeansNoInstanceAndOtherClassesAreNotSupported) {
  // A machine without DMI data is a successful query with no instances; the helper would record a
  // failure otherwise.
  EXPECT_TRUE(biosOf("no-dmi").empty());
  PosixWmiQuery wmi(FileRoot::fixture(PROFILER_FIXTURES "/linux/bios-root"));
  auto other = wmi.instancesOf("Win32_Processor");
  ASSERT_FALSE(other.ok());
  EXPECT_EQ(other.error().kind, ErrorKind::NotSupported);
}

}  // namespace
}  // namespace profiler
