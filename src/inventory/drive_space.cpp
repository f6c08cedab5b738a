/*
 * Turns the fixed disks that a DriveInfo reports into a five-column list with a separator and a
 * totals row, and holds the size and path helpers that go with it. FillListview rebuilds the list
 * from nothing, sends each byte count through sizeText and hands back the disks it read. Sizes
 * stay optional until they become text, so an unknown one is never confused with a disk of zero
 * bytes. driveHoldsPath stands apart from the list and only compares text.
 */
#include "inventory/drive_space.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "common/ascii_case.h"
#include "common/number_format.h"
#include "common/visible_text.h"

namespace profiler {
namespace {

constexpr std::string_view kSeparatorCell = "-----------------";

struct Unit {
  std::uint64_t divisor;
  std::string_view text;
};

constexpr std::uint64_t kKiB = 1024;
constexpr std::array<Unit, 4> kUnits = {{{kKiB, " KB"},
                                         {kKiB * kKiB, " MB"},
                                         {kKiB * kKiB * kKiB, " GB"},
                                         {kKiB * kKiB * kKiB * kKiB, " TB"}}};

// A separator goes in wherever the number of digits still to come is a multiple of three, so
// groups form from the right: "1234567" gets one before the 2 and one before the 5. The test for i
// > 0 keeps "123456" from starting with a separator.
std::string groupedDigits(std::string_view digits, const std::string& group) {
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += group;
    text.push_back(digits[i]);
  }
  return text;
}

std::optional<std::uint64_t> difference(std::optional<std::uint64_t> total,
                                        std::optional<std::uint64_t> free) {
  // The subtraction is unsigned and would wrap to a huge number if free exceeded total, so that
  // case counts as unknown.
  if (!total || !free || *free > *total) return std::nullopt;
  return *total - *free;
}

std::string optionalSizeText(std::optional<std::uint64_t> bytes, const NumberSeparators& s) {
  return bytes ? sizeText(*bytes, s) : std::string();
}

void addFiveCellRow(ListView& list, const std::array<std::string, 5>& cells) {
  int row = list.addRow("", cells[0]);
  for (int sub = 1; sub < 5; ++sub) list.setSubItem(row, sub, cells[static_cast<size_t>(sub)]);
}

}  // namespace

std::string sizeText(std::uint64_t bytes, const NumberSeparators& separators) {
  // Counts below 1024 bytes stay in the first unit as a fraction: 512 bytes read 0.50 KB.
  size_t unit = 0;
  while (unit + 1 < kUnits.size() && bytes >= kUnits[unit + 1].divisor) ++unit;
  char buffer[64];
  std::string_view number;
  // Runs at most one extra time: 1048575 bytes are 1023.999 KB and round to 1024.00, so the next
  // pass divides by the MB divisor and gives 1.00.
  for (;;) {
    double value = static_cast<double>(bytes) / static_cast<double>(kUnits[unit].divisor);
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (ec != std::errc()) return {};
    number = std::string_view(buffer, static_cast<size_t>(end - buffer));
    // Just below the next unit the rounding reaches 1024.00: that is 1.00 of the next unit.
    if (unit + 1 < kUnits.size() && number.substr(0, number.find('.')) == "1024") {
      ++unit;
      continue;
    }
    break;
  }
  // to_chars ignores the locale and writes a '.' here, so the point can be found and replaced by
  // the caller's separator.
  size_t point = number.find('.');
  return groupedDigits(number.substr(0, point), separators.thousandsSeparator) +
         separators.decimalSeparator + std::string(number.substr(point + 1)) +
         std::string(kUnits[unit].text);
}

bool driveHoldsPath(std::string_view place, std::string_view path) {
  // An empty place would be a prefix of every path and has no last character for the test below.
  if (place.empty() || path.size() < place.size()) return false;
  // Windows' drive letters compare without regard to case; Linux's mount points are paths.
  const bool driveLetter = place.size() >= 2 && place[1] == ':';
  const std::string_view start = path.substr(0, place.size());
  if (driveLetter ? !equalsIgnoringAsciiCase(start, place) : start != place) return false;
  auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
  // A matching prefix is not enough, the name must also end there: "/mnt/a" does not hold
  // "/mnt/ab". A place that ends in a separator, such as "/", already contains that border.
  return path.size() == place.size() || isSeparator(place.back()) ||
         isSeparator(path[place.size()]);
}

std::vector<FixedDrive> FillListview(ListView& lvwHD, DriveInfo& drives,
                                     const NumberSeparators& separators) {
  lvwHD.clearRows();
  // Single precision, as the control's width is held.
  const float w = static_cast<float>(lvwHD.widthTwips()) / 5;
  lvwHD.clearColumns();
  lvwHD.addColumn({"", "Name", w});
  lvwHD.addColumn({"", "Type", w});
  lvwHD.addColumn({"", "Total Size", w});
  lvwHD.addColumn({"", "Free Space", w});
  // The 60 twips taken off keep the five columns together narrower than the control.
  lvwHD.addColumn({"", "Used Space", w - 60});
  lvwHD.setView(3);

  std::vector<FixedDrive> fixed;
  // If the disks cannot be listed, fixed stays empty and the list still gets its separator and a
  // totals row of zeros.
  if (auto listed = drives.fixedDrives()) fixed = std::move(*listed);

  std::uint64_t sumTotal = 0, sumFree = 0, sumUsed = 0;
  for (const FixedDrive& drive : fixed) {
    std::optional<std::uint64_t> used = difference(drive.totalSize, drive.freeSpace);
    addFiveCellRow(
        lvwHD, {visibleText(drive.volumeName) + " (" + visibleText(drive.place) + ")", "Local Disk",
                optionalSizeText(drive.totalSize, separators),
                optionalSizeText(drive.freeSpace, separators), optionalSizeText(used, separators)});
    // Each sum skips only its own unknowns: a disk with a known total but no free space adds to
    // sumTotal alone, so free and used need not add up to the total.
    sumTotal += drive.totalSize.value_or(0);
    sumFree += drive.freeSpace.value_or(0);
    sumUsed += used.value_or(0);
  }

  const std::string separatorCell(kSeparatorCell);
  addFiveCellRow(lvwHD,
                 {separatorCell, separatorCell, separatorCell, separatorCell, separatorCell});
  // Read after the separator and totals rows exist, so it counts the drive rows; the text stays
  // plural for one disk.
  int totalsRow = lvwHD.addRow("", "Totals");
  lvwHD.setSubItem(totalsRow, 1, decimal(lvwHD.rowCount() - 2) + " Local Disks");
  lvwHD.setSubItem(totalsRow, 2, sizeText(sumTotal, separators));
  lvwHD.setSubItem(totalsRow, 3, sizeText(sumFree, separators));
  lvwHD.setSubItem(totalsRow, 4, sizeText(sumUsed, separators));
  return fixed;
}

}  // namespace profiler
