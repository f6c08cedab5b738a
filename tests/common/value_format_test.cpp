/*
 * Pins down the text formatting behind the profile's values, from padding, digit grouping and
 * rounding up to whole screen, memory, paging and system texts. The functions take plain values
 * and separators, so each test is a table of inputs and expected strings. The later texts show the
 * effects of the basic rules: paging sizes appear as grouped, rounded kilobytes, and memory sizes
 * with up to 15 significant digits.
 */
#include "common/value_format.h"

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"
#include "sysinfo/system_info_values.h"

namespace profiler {
namespace {

TEST(FormatAt, RightAlignsInPlaceholdersAndNeverCuts) {
  struct Case {
    const char* text;
    const char* format;
    const char* expected;
  };
  // Each @ holds one character and missing ones become blanks on the left, so 768 in four places
  // gets one blank. Other format characters are copied. Longer text widens the result: 1234 in
  // "@@@ Hz" gives "1234 Hz".
  const Case cases[] = {
      {"1024", "@@@@", "1024"},
      {"768", "@@@@", " 768"},
      {"True Color", "@@@@@@@@@@@@@  ", "   True Color  "},
      {"", "@@@@@@@@@@@@@  ", "               "},
      {"60", "@@@ Hz", " 60 Hz"},
      {"12345", "@@@@", "12345"},
      {"1234", "@@@ Hz", "1234 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.format);
    EXPECT_EQ(formatAt(c.text, c.format), c.expected);
  }
}

TEST(ScreenResolutionText, FollowsTheFourFormats) {
  struct Case {
    DisplayMode mode;
    const char* expected;
  };
  // The mode lists width, height, colour depth and refresh rate. Depths 24 and 32 share a name. A
  // depth without a name, such as 15 or 1, leaves its column blank at full width so that the rate
  // still lines up.
  const Case cases[] = {
      {{1024, 768, 32, 60}, "1024 x  768     True Color   60 Hz"},
      {{800, 600, 16, 75}, " 800 x  600     High Color   75 Hz"},
      {{640, 480, 8, 60}, " 640 x  480      256 Color   60 Hz"},
      {{640, 480, 4, 60}, " 640 x  480       16 Color   60 Hz"},
      {{1024, 768, 24, 60}, "1024 x  768     True Color   60 Hz"},
      {{1024, 768, 15, 60}, "1024 x  768                  60 Hz"},
      {{1024, 768, 1, 60}, "1024 x  768                  60 Hz"},
      {{1024, 768, 32, 0}, "1024 x  768     True Color    0 Hz"},
      {{1024, 768, 32, 1}, "1024 x  768     True Color    1 Hz"},
      {{10240, 4320, 32, 60}, "10240 x 4320     True Color   60 Hz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(screenResolutionText(c.mode), c.expected);
  }
}

TEST(FormatGrouped, GroupsByThreesAndShowsNothingForZero) {
  struct Case {
    std::uint64_t value;
    const char* separator;
    const char* expected;
  };
  // Zero gives an empty string and not "0". The separator may have several bytes, as the UTF-8
  // no-break space does. Its literals are split because a hex escape would otherwise swallow the
  // digits that follow.
  const Case cases[] = {
      {0, ",", ""},
      {1, ",", "1"},
      {999, ",", "999"},
      {1000, ",", "1,000"},
      {1234567, ".", "1.234.567"},
      {999999999999999ULL, ",", "999,999,999,999,999"},
      {1234567890123456789ULL, ",", "1,234,567,890,123,456,789"},
      {1234567, "\xC2\xA0",
       "1\xC2\xA0"
       "234\xC2\xA0"
       "567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(formatGrouped(c.value, c.separator), c.expected);
  }
}

TEST(RoundedKilobytes, RoundsHalvesToEven) {
  struct Case {
    std::uint64_t bytes;
    std::uint64_t expected;
  };
  // Halves go to the even neighbour: 512 bytes are 0.5 and give 0, 1536 are 1.5 and give 2, 2560
  // are 2.5 and give 2. One byte more, as in 513 or 2561, rounds up.
  const Case cases[] = {{0, 0},    {511, 0},  {512, 0},  {513, 1}, {1536, 2},
                        {2560, 2}, {2561, 3}, {3583, 3}, {3584, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(roundedKilobytes(c.bytes), c.expected);
  }
}

TEST(FormatShortest15, GivesTheShortestFormWithUpTo15SignificantDigits) {
  struct Case {
    double value;
    const char* separator;
    const char* expected;
  };
  // Large values stay free of exponents: digits past the fifteenth are rounded away and filled
  // with zeros, so 123456789012345678 ends in 346000.
  const Case cases[] = {
      {0.0, ".", "0"},
      {1.5, ".", "1.5"},
      {1.5, ",", "1,5"},
      {0.5, ".", "0.5"},
      {24683536.0, ".", "24683536"},
      {2147483647.0 / 1024.0, ".", "2097151.99902344"},
      {1.0 / 1024.0, ".", "0.0009765625"},
      {1e15, ".", "1000000000000000"},
      {123456789012345678.0, ".", "123456789012346000"},
      // Exact ties at the sixteenth digit go to the even neighbour.
      {100000000000000.5, ".", "100000000000000"},
      {100000000000001.5, ".", "100000000000002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(formatShortest15(c.value, c.separator), c.expected);
  }
}

TEST(MemoryAndPagingTexts, CarryTheirUnits) {
  // The decimal separator comes first, then the grouping one; the defaults are a point and a
  // comma.
  NumberSeparators comma{",", "."};
  NumberSeparators plain;
  struct Case {
    std::string actual;
    const char* expected;
  };
  // A paging size of 512 bytes rounds to 0 kilobytes, and grouping shows nothing for 0, so just
  // the unit with its leading blank remains.
  const Case cases[] = {
      {memoryText(1536, plain), "1.5 KB"},
      {memoryText(1536, comma), "1,5 KB"},
      {memoryText(2147483647ULL, plain), "2097151.99902344 KB"},
      // More than 4 GB: the real amount, no clamping.
      {memoryText(64ULL << 30, plain), "67108864 KB"},
      {pagingFileText(0, plain), " Kbyte"},
      {pagingFileText(512, plain), " Kbyte"},
      {pagingFileText(25275940864ULL, plain), "24,683,536 Kbyte"},
      {pagingFileText(25275940864ULL, comma), "24.683.536 Kbyte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(OperatingSystemText, NamesTheWindowsKindsAndLinux) {
  struct Case {
    OsVersion version;
    std::optional<std::string> expected;
  };
  // For Windows 9x the minor version picks the name, and an unlisted one such as 4.3 gives no
  // text. NT puts its numbers into the text, while Linux uses its description and ignores them.
  const Case cases[] = {
      {{OsPlatform::WindowsNT, 6, 1, ""}, "Windows NT 6.1"},
      {{OsPlatform::WindowsNT, 10, 0, ""}, "Windows NT 10.0"},
      {{OsPlatform::Windows9x, 4, 10, ""}, "Windows 98"},
      {{OsPlatform::Windows9x, 4, 0, ""}, "Windows 95"},
      {{OsPlatform::Windows9x, 4, 90, ""}, "Windows Me"},
      {{OsPlatform::Windows9x, 4, 3, ""}, std::nullopt},
      {{OsPlatform::Other, 1, 0, ""}, std::nullopt},
      {{OsPlatform::Linux, 0, 0, "Debian GNU/Linux 12 (bookworm), Linux 6.1.0"},
       "Debian GNU/Linux 12 (bookworm), Linux 6.1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.value_or("(unchanged)"));
    EXPECT_EQ(operatingSystemText(c.version), c.expected);
  }
}

}  // namespace
}  // namespace profiler
