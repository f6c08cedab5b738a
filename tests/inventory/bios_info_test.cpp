/*
 * Checks that firmware facts come out both as rows of a list view and as tab-separated report
 * lines, in a fixed order and with fixed labels. A fixture joins an in-memory form, a fake
 * firmware source and a collected list of lines; each test fills the fake first, then runs the
 * listing and compares both outputs. The later tests call the text helpers directly, for dates,
 * states and characteristic numbers, including values outside the named range.
 */
#include "inventory/bios_info.h"

#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

struct BiosFixture {
  // The form must be built before the first list() call, because ListView1 is looked up in it by
  // name.
  BiosFixture() { toolkit.build(form1Layout()); }
  void run() {
    // The sink appends to the fixture's own vector and nothing clears it, so a second run() on one
    // fixture would add to the lines of the first.
    BiosListing(list(), firmware, [this](const ReportLine& line) { lines.push_back(line.text()); });
  }
  ListView& list() { return toolkit.listView("ListView1"); }
  // Reads the view back as label and value pairs: the label is the row's own text, the value is
  // subitem 1.
  std::vector<std::pair<std::string, std::string>> rows() {
    std::vector<std::pair<std::string, std::string>> r;
    for (int i = 0; i < list().rowCount(); ++i)
      r.emplace_back(list().rowText(i), list().subItem(i, 1));
    return r;
  }
  MemoryToolkit toolkit;
  fakes::FakeFirmware firmware;
  std::vector<std::string> lines;
};

// One instance with nearly everything filled in. It yields 24 rows: 17 single values, plus 2
// version strings, 2 languages and 3 characteristics. The serial number stays unset, so its row is
// expected with an empty value.
BiosFacts aBios() {
  BiosFacts bios;
  bios.primary = true;
  bios.status = BiosStatus::Ok;
  bios.versionStrings = {"ALASKA - 1072009", "0401"};
  bios.caption = bios.description = bios.name = bios.smbiosBiosVersion = "0401";
  bios.softwareElementId = "0401";
  bios.manufacturer = "American Megatrends Inc.";
  bios.releaseDate = BiosDate{2019, 3, 14};
  bios.smbiosMajorVersion = 3;
  bios.smbiosMinorVersion = 2;
  // False is a known value and is written as "False"; an unset one would leave the cell empty.
  bios.smbiosPresent = false;
  bios.softwareElementState = SoftwareElementState::Running;
  bios.version = "ALASKA - 1072009";
  bios.installableLanguages = 2;
  bios.currentLanguage = "en|US|iso8859-1";
  bios.languages = {"en|US|iso8859-1", "fr|FR|iso8859-1"};
  bios.characteristics = {4, 7, 9};
  return bios;
}

TEST(BiosListing, WritesTheTwentyRowsInOrderWithTheirLabels) {
  BiosFixture f;
  f.firmware.listed = {aBios()};
  f.run();
  using P = std::pair<std::string, std::string>;
  const std::vector<P> rows = {
      {"PrimaryBIOS", "True"},
      {"Status", "OK"},
      {"BIOSVersion strings", "ALASKA - 1072009"},
      {"", "0401"},
      {"Caption", "0401"},
      {"Description", "0401"},
      {"Name", "0401"},
      {"Manufacturer", "American Megatrends Inc."},
      {"ReleaseDate", "20190314000000.000000+000"},
      {"SerialNumber", ""},
      {"SMBIOSBIOSVersion", "0401"},
      {"SMBIOSMajorVersion", "3"},
      {"SMBIOSMinorVersion", "2"},
      {"SMBIOSPresent", "False"},
      {"SoftwareElementID", "0401"},
      {"SoftwareElementState", "running"},
      {"Version", "ALASKA - 1072009"},
      {"InstallableLanguages", "2"},
      {"CurrentLanguage", "en|US|iso8859-1"},
      {"ListOfLanguages", "en|US|iso8859-1"},
      {"", "fr|FR|iso8859-1"},
      {"BIOS Characteristics", "ISA supported"},
      {"", "PCI supported"},
      {"", "Plug and Play supported"},
  };
  // In the view an array's label stands on its first row only, and the following rows have an
  // empty one. The report lines below repeat the label for each element, and some labels differ
  // between the two: "ReleaseDate" against "Release Date", "ListOfLanguages" against "Available
  // Language".
  EXPECT_EQ(f.rows(), rows);
  const std::vector<std::string> lines = {
      "PrimaryBIOS\tTrue",
      "Status\tOK",
      "BIOSVersion strings\tALASKA - 1072009",
      "BIOSVersion strings\t0401",
      "Caption\t0401",
      "Description\t0401",
      "Name\t0401",
      "Manufacturer\tAmerican Megatrends Inc.",
      "Release Date\t20190314000000.000000+000",
      "Serial Number\t",
      "SMBIOSBIOSVersion\t0401",
      "SMBIOSMajorVersion\t3",
      "SMBIOSMinorVersion\t2",
      "SMBIOSPresent\tFalse",
      "SoftwareElementID\t0401",
      "SoftwareElementState\trunning",
      "Version\tALASKA - 1072009",
      "InstallableLanguages\t2",
      "CurrentLanguage\ten|US|iso8859-1",
      "Available Language\ten|US|iso8859-1",
      "Available Language\tfr|FR|iso8859-1",
      "Characteristic\tISA supported",
      "Characteristic\tPCI supported",
      "Characteristic\tPlug and Play supported",
  };
  EXPECT_EQ(f.lines, lines);
  // One listing asks the firmware once, however many rows it writes.
  EXPECT_EQ(f.firmware.asked, 1);
}

TEST(BiosListing, MissingValuesAndArraysGiveEmptyCellsOrNoRows) {
  BiosFixture f;
  f.firmware.listed = {BiosFacts{}};  // nothing known: every plain row empty, no list rows
  f.run();
  // The 17 single values keep their rows even when unknown; the three arrays add none.
  ASSERT_EQ(f.list().rowCount(), 17);
  for (int i = 0; i < f.list().rowCount(); ++i) EXPECT_EQ(f.list().subItem(i, 1), "");
  // With no version strings, Caption moves up to index 2, straight after PrimaryBIOS and Status.
  EXPECT_EQ(f.lines[2], "Caption\t");
  EXPECT_EQ(f.lines[13], "SoftwareElementState\t");
  EXPECT_EQ(f.lines.back(), "CurrentLanguage\t");
}

TEST(BiosListing, EveryInstanceIsListedAndAFailedQueryListsNothing) {
  BiosFixture f;
  f.firmware.listed = {aBios(), aBios()};
  f.run();
  EXPECT_EQ(f.list().rowCount(), 48);
  EXPECT_EQ(f.lines.size(), 48u);
  EXPECT_EQ(f.lines[24], "PrimaryBIOS\tTrue");

  BiosFixture failed;
  // A failed query must leave view and report untouched, with no error text in either, which makes
  // it look the same as a machine that lists no BIOS at all.
  failed.firmware.failWith = "RPC server unavailable";
  failed.run();
  EXPECT_EQ(failed.list().rowCount(), 0);
  EXPECT_TRUE(failed.lines.empty());

  BiosFixture none;  // a machine without DMI
  none.run();
  EXPECT_EQ(none.list().rowCount(), 0);
  EXPECT_TRUE(none.lines.empty());
}

TEST(BiosFactTexts, DatesAndStatesAreWrittenAsWindowsWritesThem) {
  struct DateCase {
    BiosDate date;
    std::string text;
  };
  // Year, month and day are padded to 4, 2 and 2 digits and not checked against the calendar: {99,
  // 0, 7} becomes 0099, 00, 07. The time part is constant.
  const DateCase dates[] = {
      {{2019, 3, 14}, "20190314000000.000000+000"},
      {{1999, 12, 31}, "19991231000000.000000+000"},
      {{99, 0, 7}, "00990007000000.000000+000"},  // the firmware's numbers, zero-filled
  };
  for (const DateCase& c : dates) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cimDateText(c.date), c.text);
  }
  struct StatusCase {
    BiosStatus status;
    std::string text;
  };
  const StatusCase statuses[] = {{BiosStatus::Ok, "OK"},
                                 {BiosStatus::PredFail, "Pred Fail"},
                                 {BiosStatus::NonRecover, "NonRecover"},
                                 {BiosStatus::LostComm, "Lost Comm"}};
  for (const StatusCase& c : statuses) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(biosStatusText(c.status), c.text);
  }
}

TEST(BiosCharacteristicText, NamesEveryValue) {
  struct Case {
    std::int64_t value;
    std::string text;
  };
  // The cases sit on the edges of the ranges: 39 still has a name of its own, 40 to 47 belong to
  // the BIOS vendor, 48 is the system vendor's, and a negative number is unknown. Outside the
  // named values the number is repeated in the text.
  const Case cases[] = {
      {0, "reserved"},
      {1, "reserved"},
      {3, "BIOS characteristics not supported"},
      {30, "Int 10h, CGA/Mono video aervices supported"},
      {39, "Smart battery supported"},
      {40, "reserved for BIOS vendor (40)"},
      {47, "reserved for BIOS vendor (47)"},
      {48, "reserved for system vendor (48)"},
      {-1, "unknown (-1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(biosCharacteristicText(c.value), c.text);
  }
  EXPECT_EQ(softwareElementStateText(0), "deployable");
  EXPECT_EQ(softwareElementStateText(2), "executable");
  // Unlike a characteristic, a state without a name gives an empty string and not "unknown (4)".
  EXPECT_EQ(softwareElementStateText(4), "");
}

}  // namespace
}  // namespace profiler
