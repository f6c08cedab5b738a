/*
 * Checks how the text of a report value becomes a typed JSON value. The first tests call the
 * converters for sizes, minutes and BIOS dates directly; the last one looks up a member's type by
 * reader and label and writes the value through a JsonWriter. Text that does not fit its type
 * becomes nullopt in a converter and null in the JSON.
 */
#include "report/member_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace profiler::report_text {
namespace {

// Each size as the System Info lines write it in one locale or another, read with the separators
// that same report's Computer Profile gives.
TEST(MemberTypes, SizesAreBytesReadWithTheReportsSeparators) {
  struct Case {
    const char* name;
    const char* text;
    // The decimal separator comes first, then the one for grouping. The same text can be a size
    // under one pair and unreadable under another, as "24.680.644 Kbyte" is under the German and
    // the English pair.
    ReportSeparators separators;
    std::optional<std::uint64_t> bytes;
  };
  const ReportSeparators english{".", ","}, german{",", "."}, french{",", "\xC2\xA0"},
      none{std::nullopt, std::nullopt};
  // A kilobyte is 1024 bytes, and a fraction is scaled before it is added: "1046512,5 KB" is
  // 1046512 * 1024 + 512 and "0.25 KB" is 256. The last row has twenty nines, more than the
  // largest 64-bit value of about 1.8e19, and must give nullopt instead of a wrapped number.
  const Case cases[] = {
      {"plain kilobytes", "24680644 KB", english, 24680644ULL * 1024},
      {"grouped by commas", "24,680,644 Kbyte", english, 24680644ULL * 1024},
      {"grouped by dots", "24.680.644 Kbyte", german, 24680644ULL * 1024},
      {"grouped by a no-break space",
       "24\xC2\xA0"
       "680\xC2\xA0"
       "644 Kbyte",
       french, 24680644ULL * 1024},
      {"a fraction after a comma", "1046512,5 KB", german, 1046512ULL * 1024 + 512},
      {"a fraction after a dot", "0.25 KB", english, 256},
      {"no profile: digits only", "1024 KB", none, 1048576},
      {"no profile: a group is not read", "1,024 Kbyte", none, std::nullopt},
      {"a dot that is no separator here", "24.680.644 Kbyte", english, std::nullopt},
      {"no unit", "24680644", english, std::nullopt},
      {"empty", "", english, std::nullopt},
      {"a unit alone", " KB", english, std::nullopt},
      {"beyond 64 bits", "99999999999999999999 KB", english, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sizeInBytes(c.text, c.separators), c.bytes);
  }
}

// Up-time needs both a number and its unit: "26 Minutes" is 26 * 60 = 1560 seconds, while "26"
// alone is not read. Zero is a valid time and differs from nullopt.
TEST(MemberTypes, UpTimeIsSecondsAndBiosDatesAreIso8601) {
  EXPECT_EQ(minutesInSeconds("26 Minutes"), 1560u);
  EXPECT_EQ(minutesInSeconds("0 Minutes"), 0u);
  EXPECT_EQ(minutesInSeconds("26"), std::nullopt);
  EXPECT_EQ(minutesInSeconds("-1 Minutes"), std::nullopt);
  EXPECT_EQ(minutesInSeconds(" Minutes"), std::nullopt);

  struct Case {
    const char* text;
    std::optional<std::string> iso;
  };
  // The offset at the end of the date is in minutes: +060 becomes +01:00 and -300 becomes -05:00.
  // The fraction of a second is dropped.
  const Case cases[] = {
      {"20120608000000.000000+000", "2012-06-08T00:00:00+00:00"},
      {"20240131235959.000000+060", "2024-01-31T23:59:59+01:00"},
      {"19991231120000.000000-300", "1999-12-31T12:00:00-05:00"},
      {"20241331000000.000000+000", std::nullopt},  // month 13
      {"2012060800000.000000+000", std::nullopt},   // a digit short
      {"20120608000000.000000*000", std::nullopt},
      {"06/08/2012", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wmiDateAsIso8601(c.text), c.iso);
  }
}

// Members the table names have their type; any other label, in any section, is text.
TEST(MemberTypes, ValuesTakeTheirMembersTypeOrNull) {
  struct Case {
    Reader reader;
    const char* label;
    const char* text;
    const char* json;
  };
  // "Total RAM" writes two members, the text as it stands and its size in bytes, and an empty
  // value makes both null. "0042" under a settings label keeps its zeros because it is text there,
  // and a count that reads "many" is null, not text.
  const Case cases[] = {
      {Reader::SystemInfo, "Number of Processors", "15", R"({"v":15})"},
      {Reader::SystemInfo, "Number of Processors", "", R"({"v":null})"},
      {Reader::SystemInfo, "Number of Running Programs", "many", R"({"v":null})"},
      {Reader::SystemInfo, "Total RAM", "2 KB", R"({"v":"2 KB","Total RAM Bytes":2048})"},
      {Reader::SystemInfo, "Total RAM", "", R"({"v":null,"Total RAM Bytes":null})"},
      {Reader::Bios, "Serial Number", "0", R"({"v":"0"})"},
      {Reader::Bios, "PrimaryBIOS", "True", R"({"v":true})"},
      {Reader::Bios, "PrimaryBIOS", "", R"({"v":null})"},
      {Reader::Bios, "Release Date", "20120608000000.000000+000",
       R"({"v":"2012-06-08T00:00:00+00:00"})"},
      {Reader::Profile, "Computer Up-Time", "26 Minutes", R"({"v":1560})"},
      {Reader::Profile, "Digit Grouping", "3;0", R"({"v":"3;0"})"},
      {Reader::Profile, "Number Fractional Digits", "2", R"({"v":2})"},
      {Reader::Settings, "TakeCount", "0042", R"({"v":"0042"})"},
      {Reader::Settings, "Latency", "12", R"({"v":"12"})"},
      {Reader::Settings, "Empty", "", R"({"v":null})"},
      {Reader::Mixer, "Muted", "False", R"({"v":false})"},
      {Reader::Mixer, "Volume", "80", R"({"v":80})"},
      {Reader::Details, "Report Format", "2", R"({"v":2})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " = " + c.text);
    std::string out;
    // The writer hands its output over in pieces, so the sink appends; one call need not hold a
    // whole value.
    JsonWriter::Sink sink = [&](std::string_view piece) { out.append(piece); };
    {
      JsonWriter json(TextEncoding::Utf8, sink, JsonLayout::Compact);
      json.beginObject();
      json.key("v");
      // The separators are those of an English report. The label goes along with the type because
      // it also names the extra member, as in "Total RAM Bytes".
      writeTypedValue(json, memberType(c.reader, c.label), c.label, c.text, {".", ","}, true);
      json.end();
      json.finish();
    }
    // The finished document ends with one line break, which the rows leave out.
    EXPECT_EQ(out, std::string(c.json) + "\n");
  }
}

}  // namespace
}  // namespace profiler::report_text
