/*
 * Covers the drive table from byte counts to finished cells. The size formatter is tested first,
 * on unit choice, rounding and separators; then a fixture with an in-memory form and fake drives
 * checks the filled list view, with one row per drive, a dashed separator and a totals row. The
 * last test is about matching a path to the drive that holds it.
 */
#include "inventory/drive_space.h"

#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// Fractions are written by multiplying first: 745 * GiB / 10 is 74.5 GiB, while 745 / 10 * GiB
// would be cut to 74.
constexpr std::uint64_t KiB = 1024, MiB = KiB * KiB, GiB = MiB * KiB, TiB = GiB * KiB;

TEST(SizeText, ShowsEachSizeInTheUnitThatFitsWithTwoDecimals) {
  struct Case {
    const char* name;
    std::uint64_t bytes;
    std::string text;
  };
  // The unit depends on the rounded value, not on the raw count: MiB - 1 is 1023.999 KB, which
  // would round to 1,024.00 KB and so is shown as 1.00 MB. TB is the last unit, so the largest
  // count, just under 2^64, gives 2^24 = 16,777,216 TB.
  const Case cases[] = {
      {"zero", 0, "0.00 KB"},
      {"100 bytes", 100, "0.10 KB"},
      {"512 KiB", 512 * KiB, "512.00 KB"},
      {"1 MiB - 1 rounds up to the next unit", MiB - 1, "1.00 MB"},
      {"1 MiB - 1 KiB", MiB - KiB, "1,023.00 KB"},
      {"500 MiB", 500 * MiB, "500.00 MB"},
      {"1 GiB exactly", GiB, "1.00 GB"},
      {"74.5 GiB", 745 * GiB / 10, "74.50 GB"},
      {"75 GiB", 75 * GiB, "75.00 GB"},
      {"1000 GiB", 1000 * GiB, "1,000.00 GB"},
      {"1.95 TiB", 195 * TiB / 100, "1.95 TB"},
      {"3 TiB", 3 * TiB, "3.00 TB"},
      {"5000 TiB: no larger unit", 5000 * TiB, "5,000.00 TB"},
      {"largest count", UINT64_MAX, "16,777,216.00 TB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sizeText(c.bytes, NumberSeparators{}), c.text);
  }
}

TEST(SizeText, UsesTheSeparatorsItIsGiven) {
  // The decimal separator comes first, the one for thousands second.
  NumberSeparators german{",", "."};
  EXPECT_EQ(sizeText(1000 * GiB, german), "1.000,00 GB");
  NumberSeparators swiss{".", "'"};
  EXPECT_EQ(sizeText(1000 * MiB, swiss), "1'000.00 MB");
}

struct DriveFixture {
  DriveFixture() { toolkit.build(form1Layout()); }
  ListView& list() { return toolkit.listView("lvwHD"); }
  std::vector<std::string> row(int index) {
    std::vector<std::string> cells{list().rowText(index)};
    // Column 0 is the row's own text; subitems start at 1, so five columns need indexes 1 to 4.
    for (int sub = 1; sub < 5; ++sub) cells.push_back(list().subItem(index, sub));
    return cells;
  }
  MemoryToolkit toolkit;
  fakes::FakeDriveInfo drives;
};

TEST(FillListview, ListsEachDriveThenTheSeparatorAndTheTotals) {
  DriveFixture f;
  f.drives.drives = {
      {"C:", "SYSTEM", 75 * GiB, 500 * MiB},
      {"/home", "", 2 * TiB, 1 * TiB},
  };
  FillListview(f.list(), f.drives, NumberSeparators{});

  ASSERT_EQ(f.list().columnCount(), 5);
  // Divided in float on purpose: a double quotient could differ from a float width by more than
  // EXPECT_DOUBLE_EQ allows. The last column is 60 twips narrower than the others.
  const float w = static_cast<float>(f.list().widthTwips()) / 5;
  const char* headers[] = {"Name", "Type", "Total Size", "Free Space", "Used Space"};
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(headers[c]);
    EXPECT_EQ(f.list().column(c).header, headers[c]);
    EXPECT_EQ(f.list().column(c).key, "");
    EXPECT_DOUBLE_EQ(*f.list().column(c).widthTwips, c == 4 ? w - 60 : w);
  }
  ASSERT_EQ(f.list().rowCount(), 4);
  using Cells = std::vector<std::string>;
  EXPECT_EQ(f.row(0), (Cells{"SYSTEM (C:)", "Local Disk", "75.00 GB", "500.00 MB", "74.51 GB"}));
  // An empty label still leaves the blank before the bracket.
  EXPECT_EQ(f.row(1), (Cells{" (/home)", "Local Disk", "2.00 TB", "1.00 TB", "1.00 TB"}));
  const std::string dashes = "-----------------";
  EXPECT_EQ(f.row(2), (Cells{dashes, dashes, dashes, dashes, dashes}));
  // Totals are summed in bytes and rounded once: 75 GiB + 2 TiB is 2.073 TB, and the used space,
  // 74.51 GiB + 1 TiB, is 1.073 TB.
  EXPECT_EQ(f.row(3), (Cells{"Totals", "2 Local Disks", "2.07 TB", "1.00 TB", "1.07 TB"}));
}

TEST(FillListview, NoDrivesLeavesTheSeparatorAndZeroTotals) {
  DriveFixture f;
  // A failed query and an empty drive list must give the same two rows. Both rounds share one
  // view, so the second also relies on the old rows being removed.
  for (std::optional<std::string> failure :
       {std::optional<std::string>(), std::optional<std::string>("mount table unreadable")}) {
    SCOPED_TRACE(failure.value_or("empty list"));
    f.drives.failWith = failure;
    FillListview(f.list(), f.drives, NumberSeparators{});
    ASSERT_EQ(f.list().rowCount(), 2);
    EXPECT_EQ(f.row(1), (std::vector<std::string>{"Totals", "0 Local Disks", "0.00 KB", "0.00 KB",
                                                  "0.00 KB"}));
  }
}

TEST(FillListview, UnreadableSizesLeaveEmptyCellsOutsideTheSums) {
  DriveFixture f;
  f.drives.drives = {{"/", "root", 10 * GiB, 4 * GiB},
                     {"/data", "data", std::nullopt, std::nullopt}};
  FillListview(f.list(), f.drives, NumberSeparators{});
  EXPECT_EQ(f.row(1), (std::vector<std::string>{"data (/data)", "Local Disk", "", "", ""}));
  // The unreadable drive still counts as a disk, but the sums come from the root drive alone: 10 -
  // 4 = 6 GB.
  EXPECT_EQ(f.row(3), (std::vector<std::string>{"Totals", "2 Local Disks", "10.00 GB", "4.00 GB",
                                                "6.00 GB"}));
}

TEST(FillListview, ASecondCallReplacesRowsAndColumns) {
  DriveFixture f;
  // Zero free bytes is a known size, unlike a missing one, so the drive enters the sums.
  f.drives.drives = {{"C:", "", GiB, 0}};
  FillListview(f.list(), f.drives, NumberSeparators{});
  FillListview(f.list(), f.drives, NumberSeparators{",", "."});
  EXPECT_EQ(f.list().columnCount(), 5);
  ASSERT_EQ(f.list().rowCount(), 3);
  EXPECT_EQ(f.list().subItem(0, 2), "1,00 GB");
  // Row 2 is the totals row, after one drive and the separator; its wording stays plural even for
  // one disk.
  EXPECT_EQ(f.list().subItem(2, 1), "1 Local Disks");
}

}  // namespace
}  // namespace profiler

namespace profiler {
namespace {

TEST(DriveHoldsPath, ADriveHoldsThePathsBelowItsPlace) {
  struct Case {
    const char* place;
    const char* path;
    bool holds;
  };
  // A place must match up to a path separator, so /home does not hold /homework/x, and a place
  // deeper than the path holds nothing. Drive letters match in either case, while /home and /Home
  // are different. An empty place holds no path.
  const Case cases[] = {
      {"C:", "C:\\Users\\jane\\x.txt", true},
      {"C:", "c:\\Profiler", true},
      {"C:", "D:\\Profiler", false},
      {"C:", "C:", true},
      {"/", "/home/jane/x.txt", true},
      {"/home", "/home/jane", true},
      {"/home", "/home", true},
      {"/home", "/homework/x", false},
      {"/home", "/Home/jane", false},
      {"/home", "/", false},
      {"", "/home", false},
      {"/media/usb", "/media", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(driveHoldsPath(c.place, c.path), c.holds) << c.place << " " << c.path;
  }
}

}  // namespace
}  // namespace profiler
