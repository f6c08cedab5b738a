/*
 * Checks the details section of a report: the time of writing as ISO 8601, the key made from the
 * machine's identifier, and the lines that writeReportDetails() hands to its callback. The same
 * ReportDetails is written three times with one or two fields changed, so the order of those
 * changes matters.
 */
#include "report/report_details.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_banner.h"

namespace profiler {
namespace {

TEST(ReportDetails, TimeOfWritingIsIso8601WithItsOffset) {
  struct Case {
    const char* name;
    LocalTime time;
    const char* text;
  };
  // The last number of each time is its offset from UTC in minutes: -210 is -03:30 and 345 is
  // +05:45. The time itself is local and is not shifted by it. Second 60 passes through, and the
  // year is padded to four digits.
  const Case cases[] = {
      {"UTC", {{2027, 1, 3}, 18, 51, 1, 0}, "2027-01-03T18:51:01+00:00"},
      {"east, summer", {{2026, 7, 31}, 0, 0, 0, 120}, "2026-07-31T00:00:00+02:00"},
      {"west, half an hour", {{2026, 12, 9}, 23, 59, 59, -210}, "2026-12-09T23:59:59-03:30"},
      {"Nepal", {{2026, 2, 28}, 9, 5, 7, 345}, "2026-02-28T09:05:07+05:45"},
      {"a leap second", {{2016, 12, 31}, 23, 59, 60, 0}, "2016-12-31T23:59:60+00:00"},
      {"year before 1000", {{999, 1, 1}, 1, 2, 3, -720}, "0999-01-01T01:02:03-12:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(iso8601(c.time), c.text);
  }
}

// The key is fixed for good: a support desk's records of a machine depend on it. The value was
// made apart from this code (Python's hashlib over the salt and the identifier).
TEST(ReportDetails, MachineKeyIsTheSaltedHashOfTheIdentifier) {
  EXPECT_EQ(machineKey("4c4c4544-0036-4b10-8048-b4c04f4e4e31"),
            "1144fe7bd6901453a9857f605ef51052fb7eca9bc86382df61776ebf2abecf1c");
  // Identifiers that differ in their last digit alone must give different keys.
  EXPECT_NE(machineKey("4c4c4544-0036-4b10-8048-b4c04f4e4e31"),
            machineKey("4c4c4544-0036-4b10-8048-b4c04f4e4e32"));
}

// Collects the text of the lines in the order they are written, without a mask.
std::vector<std::string> linesOf(const ReportDetails& details) {
  std::vector<std::string> lines;
  writeReportDetails(details, [&](const ReportLine& line) { lines.push_back(line.text()); });
  return lines;
}

TEST(ReportDetails, HiddenDetailsLeaveTheKeyOutAndUnknownValuesEmpty) {
  ReportDetails details;
  details.release = "1.0.2";
  details.platform = "Linux";
  details.written = {{2027, 1, 3}, 18, 51, 1, 60};
  details.machineIdentifier = "0123456789abcdef0123456789abcdef";
  // The platform version was not set, so its caption stays with nothing after the tab. The offset
  // of 60 minutes shows as +01:00.
  const std::vector<std::string> shown = linesOf(details);
  const std::vector<std::string> expected = {
      framedBanner(banner::kReportDetails),
      "Program:\tComputer Profiler for Troubleshooting",
      "Release:\t1.0.2",
      "Platform:\tLinux",
      "Platform Version:\t",
      "Written:\t2027-01-03T18:51:01+01:00",
      "Report Format:\t2",
      "Machine Key:\t" + machineKey("0123456789abcdef0123456789abcdef"),
  };
  EXPECT_EQ(shown, expected);

  details.hidden = true;
  const std::vector<std::string> hidden = linesOf(details);
  // Hiding drops the key's line altogether; the other lines, in the same order, stay as they were.
  EXPECT_EQ(hidden, std::vector<std::string>(expected.begin(), expected.end() - 1));

  details.hidden = false;
  // An unknown identifier differs from a hidden one: the caption stays and its value is empty.
  // hidden has to be reset first, or there would be no such line to look at.
  details.machineIdentifier.reset();
  EXPECT_EQ(linesOf(details).back(), "Machine Key:\t");
}

}  // namespace
}  // namespace profiler
