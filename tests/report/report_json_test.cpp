/*
 * Checks how the text of a problem report is turned into JSON, from whole documents down to single
 * damaged bytes. The tests build a report from lines, most of them after the shared header,
 * convert it with reportTextToJson() or stream it through writeReportJson(), and parse the result
 * again to compare values. Alongside the JSON, the converter returns an error for a text that is
 * no report, a list of skipped lines and a list of lines with bytes that are no UTF-8. Expected
 * line numbers are counted from 1 over the whole text, so adding a line to the header shifts them
 * in several tests.
 */
#include "report/report_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace profiler {
namespace {

using namespace std::string_literals;
using Json = nlohmann::ordered_json;

// Report lines joined with CR LF, each line ended by one, as PrintReportLine writes them.
std::string reportOf(std::initializer_list<std::string_view> lines) {
  // Ends the last line with CR LF too. A test about a text that is cut short has to add its last
  // line by hand.
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

const std::string kHeader = reportOf({"***** Veldmark Problem Report ******", "", "", "Name:\tJane",
                                      "Description:\tx", "Triggers:\ty"});

// The members of format 2's details, first in every document.
const std::vector<std::string> kDetailMembers = {"Report Format", "Program",          "Release",
                                                 "Platform",      "Platform Version", "Written",
                                                 "Machine Key"};

// The document without its details and without the sections the report lacks (null), for tests of
// what one section reads.
Json sectionsOf(Json document) {
  // Takes the document by value, so the caller's copy keeps its details.
  for (const std::string& member : kDetailMembers) document.erase(member);
  // erase() already returns the member after the removed one. The loop header therefore has no
  // increment, which would skip a member after each removal.
  for (auto it = document.begin(); it != document.end();) {
    it = it->is_null() ? document.erase(it) : std::next(it);
  }
  return document;
}

// Stops short of a null document by checking first. A function that returns a value cannot use
// ASSERT_TRUE, so a failed conversion is recorded with its error and an empty Json goes back to
// the caller.
Json parsed(const std::string& text) {
  ReportJson converted = reportTextToJson(text);
  EXPECT_TRUE(converted.json.has_value()) << converted.error;
  if (!converted.json) return Json();
  return Json::parse(*converted.json);
}

TEST(ReportJson, SectionsInReportOrderWithTheirFramingLinesDropped) {
  const std::string text = kHeader + reportOf({"",
                                               "",
                                               "***** Quellar II Settings ******",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "***** Quellar 1.x Settings ******",
                                               "",
                                               "",
                                               "Not present.",
                                               "",
                                               "",
                                               "***** Computer Profile ******",
                                               "",
                                               "",
                                               "Computer Name             = STUDIO",
                                               "----------------",
                                               "Country                   = ",
                                               "***** System Info ******",
                                               "",
                                               "",
                                               "Total RAM:\t1046512 KB",
                                               "Number of Processors:\t2"});
  // The text holds four ways for a section to be empty or missing: Quellar II Settings has a
  // banner and no lines and becomes {}, Quellar 1.x says "Not present." and becomes null, the
  // sections without a banner become null, and a profile line without a value becomes a null
  // member.
  Json json = parsed(text);
  // The details first (a report without them is of format 1), then every known section in the
  // report's order, null where the report has none.
  std::vector<std::string> titles;
  for (auto& [title, section] : json.items()) titles.push_back(title);
  // Seven details and ten sections, in this order, whatever the report holds. A reader of the JSON
  // can thus count on the members being there and needs to test their values alone.
  std::vector<std::string> expected = kDetailMembers;
  for (const char* section :
       {"Veldmark Problem Report", "Quellar II Settings", "Quellar II Sound Card Settings",
        "Quellar 1.x Settings", "Sound Card Mixer Settings", "Computer Profile", "System Info",
        "Running Processes", "BIOS", "Findings"}) {
    expected.push_back(section);
  }
  EXPECT_EQ(titles, expected);
  EXPECT_EQ(json["Report Format"], 1);
  EXPECT_EQ(json["Machine Key"], nullptr);
  EXPECT_EQ(json["Quellar II Settings"], Json::object());
  EXPECT_EQ(json["Quellar II Sound Card Settings"], nullptr);
  EXPECT_EQ(json["Quellar 1.x Settings"], nullptr);
  EXPECT_EQ(json["Computer Profile"], Json::parse(R"({"Computer Name":"STUDIO","Country":null})"));
  // The size stays as the text of the report and is given in bytes beside it: 1046512 * 1024 =
  // 1071628288. The row of dashes in the profile above is framing and leaves no member.
  EXPECT_EQ(json["System Info"],
            Json::parse(R"({"Total RAM":"1046512 KB","Total RAM Bytes":1071628288,
                            "Number of Processors":2})"));
}

TEST(ReportJson, TypedTextKeepsItsLinesAndTabs) {
  const std::string text = reportOf({"***** Veldmark Problem Report ******", "", "", "Name:\t 1 ",
                                     "Description:\tIt stops.", "Code:\t12", "", "Triggers:\tTrue",
                                     "", "", "", "***** BIOS ******", "", ""});
  // Of the three empty lines after "Triggers:\tTrue", the last two frame the next banner and the
  // first belongs to the user, which is why the value ends in one line break. The blanks around
  // the name stay as well.
  Json section = parsed(text)["Veldmark Problem Report"];
  // What the user typed is text, however it looks: never a number or a Boolean.
  const Json expected =
      Json::parse(R"({"Name":" 1 ","Description":"It stops.\nCode:\t12\n","Triggers":"True\n"})");
  EXPECT_EQ(section, expected);
}

// A member is typed by its label, never by how its text looks: a count is a number (null when
// the text is none), a property the reader does not type is text, whatever it holds.
TEST(ReportJson, ValuesTakeTheirMembersTypeWhateverTheTextLooksLike) {
  struct Case {
    const char* value;
    Json count;  ///< as "SMBIOSMajorVersion", a count
    Json text;   ///< as "Value", a label of no known type
  };
  // The count has the range of a signed 64-bit integer: 9223372036854775807 still fits, and one
  // more is null instead of a rounded number. Leading zeros are read, as in "0042" for 42, while a
  // plus sign, a fraction or a blank in front makes the text no count. An empty value is null for
  // both members.
  const Case cases[] = {
      {"2", 2, "2"},
      {"-1", -1, "-1"},
      {"0", 0, "0"},
      {"9223372036854775807", 9223372036854775807LL, "9223372036854775807"},
      {"9223372036854775808", nullptr, "9223372036854775808"},
      {"0042", 42, "0042"},
      {"+5", nullptr, "+5"},
      {"2.5", nullptr, "2.5"},
      {" 7", nullptr, " 7"},
      {"True", nullptr, "True"},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Both labels carry the same value in one report, so that a difference between the two results
    // can come only from the label.
    Json json = parsed(
        kHeader + reportOf({"", "", "***** BIOS ******", "", "", std::string("Value\t") + c.value,
                            std::string("SMBIOSMajorVersion\t") + c.value}));
    EXPECT_EQ(json["BIOS"]["Value"], c.text);
    EXPECT_EQ(json["BIOS"]["SMBIOSMajorVersion"], c.count);
  }
}

TEST(ReportJson, RepeatedLabelsCollectTheirValuesAndBiosListsAreAlwaysArrays) {
  Json json = parsed(
      kHeader + reportOf({"", "", "***** Quellar II Settings ******", "", "", "Path\tA", "Path\tB",
                          "Path\t3", "", "", "***** BIOS ******", "", "", "Characteristic\tISA",
                          "Available Language\ten", "SMBIOSPresent\tTrue"}));
  // The third value looks like a number and stays text like the two before it. A label given once
  // would have a plain value here, not an array.
  EXPECT_EQ(json["Quellar II Settings"]["Path"], Json::parse(R"(["A","B","3"])"));
  const Json bios =
      Json::parse(R"({"Characteristic":["ISA"],"Available Language":["en"],"SMBIOSPresent":true})");
  // These two lists are arrays even with a single entry, so that a reader need not handle two
  // forms; SMBIOSPresent is a plain Boolean.
  EXPECT_EQ(json["BIOS"], bios);
}

TEST(ReportJson, MixerAndProcessListingsBecomeLists) {
  // The listing is nested by its indented captions: a destination with its own values, then a
  // source below it. The source has no name and no type, and both become null while its volume and
  // selection are kept.
  Json json = parsed(kHeader + reportOf({"",
                                         "",
                                         "***** Sound Card Mixer Settings ******",
                                         "",
                                         "",
                                         "Destination: Out (Typ: 4) (Typ: 5)",
                                         "  Volume: 80",
                                         "  Muted: False",
                                         "  Channels: 2",
                                         "",
                                         "   Source: ",
                                         "       Volume: -1",
                                         "       Selected: True",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "***** Running Processes ******",
                                         "",
                                         "",
                                         "Total Processes: 9",
                                         "init",
                                         "Total Processes: -1"}));
  // A name may hold " (Typ: ": the type is the last one.
  const Json mixer = Json::parse(
      R"j({"Destinations":[{"Destination":"Out (Typ: 4)","Typ":5,"Volume":80,"Muted":false,
      "Channels":2,"Sources":[{"Source":null,"Typ":null,"Volume":-1,"Selected":true}]}]})j");
  // "Out (Typ: 4) (Typ: 5)" therefore splits into the name "Out (Typ: 4)" and the type 5.
  EXPECT_EQ(json["Sound Card Mixer Settings"], mixer);
  // Only the last line is the count: a process may carry any name.
  EXPECT_EQ(json["Running Processes"],
            Json::parse(R"({"Processes":["Total Processes: 9","init"],"Total Processes":-1})"));
}

TEST(ReportJson, EncodingsAreReadAndTheJsonIsAscii) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // Without a mark, bytes that form no valid UTF-8 are read as Windows-1252. There \x80 is the
  // euro sign, and \x81, which has no character, becomes U+0081. C0 AF would be a slash in
  // overlong form; it must not be decoded as one and comes out as two characters.
  const Case cases[] = {
      {"UTF-8", "Zo\xC3\xAB \xE2\x82\xAC", "Zo\u00eb \u20ac"},
      {"byte-order mark", "\xEF\xBB\xBFx", "x"},
      {"Windows-1252", "Zo\xEB \x80 \x81", "Zo\u00eb \u20ac \u0081"},
      {"overlong UTF-8 is no UTF-8", "\xC0\xAF", "\u00c0\u00af"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A byte-order mark counts at the start of the text and nowhere else, so it is taken off the
    // value and put before the header.
    const bool bom = c.bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    std::string text = bom ? "\xEF\xBB\xBF" + kHeader : kHeader;
    text += reportOf({"", "", "***** BIOS ******", "", "", "Name\t" + c.bytes.substr(bom ? 3 : 0)});
    ReportJson converted = reportTextToJson(text);
    ASSERT_TRUE(converted.json.has_value());
    for (char ch : *converted.json) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    EXPECT_EQ(Json::parse(*converted.json)["BIOS"]["Name"], c.expected);
  }
}

// One damaged byte must not change how the rest of a UTF-8 report reads: the encoding is chosen
// by whether the text holds UTF-8 sequences at all, and a damaged line is named, its other
// characters kept and the byte shown as the report's writer shows one.
TEST(ReportJson, ADamagedByteIsNamedAndTheRestStaysUtf8) {
  struct Case {
    const char* name;
    std::string mark;     // a byte-order mark, or nothing
    std::string typed;    // the typed name's bytes, on line 4
    std::string setting;  // the SoundCardName value's bytes, on line 10
    std::string expectedName;
    std::string expectedSetting;
    std::vector<std::string> notes;
  };
  // The wording that follows the line number in a note. Each row adds the first bad byte of the
  // line, even when the line has more of them.
  const std::string kept = ": bytes that are no UTF-8 are kept as escapes, the first as ";
  const std::string bom = "\xEF\xBB\xBF";
  // The first row has valid sequences in the name, so the lone \xE9 in the setting is damage and
  // is kept as an escape. The third row has no valid sequence anywhere, and the same \xE9 is then
  // "é" in Windows-1252. The second row shows that the note names \xC3, the first of three bad
  // bytes, while the value keeps all three as escapes.
  const Case cases[] = {
      {"a stray Latin-1 byte in a UTF-8 report",
       "",
       "Zo\xC3\xAB M\xC3\xBCller",
       "Caf\xE9 Speakers",
       "Zo\u00eb M\u00fcller",
       "Caf\\xE9 Speakers",
       {"line 10" + kept + "\\xE9"}},
      {"a deleted byte of a multi-byte character",
       "",
       "Zo\xC3\xAB",
       "M\xC3ller \xE2\x82",
       "Zo\u00eb",
       "M\\xC3ller \\xE2\\x82",
       {"line 10" + kept + "\\xC3"}},
      {"no UTF-8 sequence at all: Windows-1252",
       "",
       "Zo\xEB",
       "Caf\xE9 \x80",
       "Zo\u00eb",
       "Caf\u00e9 \u20ac",
       {}},
      {"after a byte-order mark the text is UTF-8 whatever it holds",
       bom,
       "Zo\xEB",
       "Caf\xE9 \x80",
       "Zo\\xEB",
       "Caf\\xE9 \\x80",
       {"line 4" + kept + "\\xEB", "line 10" + kept + "\\xE9"}},
      {"a byte-order mark and valid UTF-8",
       bom,
       "Zo\xC3\xAB",
       "\xE2\x82\xAC",
       "Zo\u00eb",
       "\u20ac",
       {}},
      {"plain ASCII", "", "Jane", "SB Live", "Jane", "SB Live", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text =
        c.mark + reportOf({"***** Veldmark Problem Report ******", "", "", "Name:\t" + c.typed,
                           "Description:\tx", "Triggers:\ty", "***** Quellar II Settings ******",
                           "", "", "SoundCardName\t" + c.setting});
    ReportJson converted = reportTextToJson(text);
    ASSERT_TRUE(converted.json.has_value()) << converted.error;
    const Json json = Json::parse(*converted.json);
    EXPECT_EQ(json["Veldmark Problem Report"]["Name"], c.expectedName);
    EXPECT_EQ(json["Quellar II Settings"]["SoundCardName"], c.expectedSetting);
    // Damaged bytes go into a list of their own. Their lines are not skipped, so the other list
    // has to stay empty.
    EXPECT_EQ(converted.notUtf8, c.notes);
    EXPECT_TRUE(converted.skipped.empty());
  }
}

TEST(ReportJson, DamagedLinesPastTwentyAreCounted) {
  std::string text =
      kHeader + reportOf({"***** Quellar II Settings ******", "", "", "Name\tZo\xC3\xAB"});
  for (int i = 0; i < 25; ++i) text += "Card" + std::to_string(i) + "\tCaf\xE9 \xE9\r\n";
  ReportJson converted = reportTextToJson(text);
  ASSERT_TRUE(converted.json.has_value());
  // Twenty lines named one by one and one entry for the other 5 of the 25. The limit is on the
  // notes, not on the reading: Card24, far past it, is still in the JSON.
  ASSERT_EQ(converted.notUtf8.size(), 21u);
  EXPECT_EQ(converted.notUtf8.front().rfind("line 11: ", 0), 0u) << converted.notUtf8.front();
  EXPECT_EQ(converted.notUtf8.back(),
            "and 5 more lines with bytes that are no UTF-8, not named "
            "one by one");
  EXPECT_EQ(Json::parse(*converted.json)["Quellar II Settings"]["Card24"], "Caf\\xE9 \\xE9");
}

// A file's name is bytes: one that is no UTF-8 keeps each such byte as "\xHH", so that two such
// names stay apart.
TEST(ReportJson, AFileNameThatIsNoUtf8IsKeptAsEscapes) {
  // The two names differ in one byte. If that byte became a replacement character, both files
  // would appear under the same name.
  for (const std::string& name : {"260101_Zo\xEB_Trouble.txt"s, "260101_Zo\xE9_Trouble.txt"s}) {
    SCOPED_TRACE(name);
    std::string line;
    writeReportJson(kHeader, [&line](std::string_view piece) { line.append(piece); },
                    {JsonLayout::Compact, name});
    // "260101_Zo" is nine characters long, so name[9] is the byte that is no UTF-8, and its escape
    // takes its place.
    const std::string shown =
        name.substr(0, 9) + "\\x" + (name[9] == '\xEB' ? "EB" : "E9") + "_Trouble.txt";
    EXPECT_EQ(Json::parse(line)["File"], shown);
  }
}

TEST(ReportJson, TextsThatAreNoReportNameTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t line;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", 1, "empty"},
      {"no banner first", "Name:\tJane\r\n***** BIOS ******\r\n", 1, "begins with a banner"},
      {"binary", kHeader + "ab\r\n\x01\x02"s + '\0' + "\x03\r\n", 8, "NUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportJson converted = reportTextToJson(c.text);
    EXPECT_FALSE(converted.json.has_value());
    EXPECT_EQ(converted.errorLine, c.line);
    // The line is given twice, as a number and inside the message. Both must agree, since a caller
    // may use either one.
    EXPECT_NE(converted.error.find("line " + std::to_string(c.line) + ":"), std::string::npos)
        << converted.error;
    EXPECT_NE(converted.error.find(c.says), std::string::npos) << converted.error;
  }
}

TEST(ReportJson, DamagedLinesAreSkippedAndNamed) {
  // Lines 12 and 23 have no TAB, line 18 is no profile line, line 24 is a banner out of the
  // report's order (System Info comes after Computer Profile), line 30 is cut short.
  const std::string text = kHeader +
                           reportOf({"", "", "***** Quellar II Settings ******", "", "",
                                     "Version 2.0.3", "", "", "***** Computer Profile ******", "",
                                     "", "Computer Name STUDIO", "", "", "***** System Info ******",
                                     "", "Total RAM 1046512 KB", "***** Computer Profile ******"}) +
                           "\r\n\r\n***** BIOS ******\r\n\r\n\r\nStatus\tO";
  ReportJson converted = reportTextToJson(text);
  ASSERT_TRUE(converted.json.has_value());
  EXPECT_EQ(converted.skipped,
            (std::vector<std::string>{"line 12: no TAB between a label and its value; skipped",
                                      "line 18: no \" = \" between a label and its value; skipped",
                                      "line 23: no TAB between a label and its value; skipped",
                                      "line 24: no TAB between a label and its value; skipped",
                                      "line 30: the text ends inside this line"}));
  Json json = Json::parse(*converted.json);
  // Both sections lose their only lines and stay as empty objects, since their banners were read.
  // The second "Computer Profile" banner is treated as a damaged line and opens no section.
  EXPECT_EQ(json["System Info"], Json::object());
  EXPECT_EQ(json["Computer Profile"], Json::object());
  EXPECT_EQ(json["BIOS"]["Status"], "O");  // what is there is kept
}

TEST(ReportJson, DamagedLinesBeyondTwentyAreCountedNotNamed) {
  struct Case {
    std::size_t damaged;
    bool cut;  // the last line ends without a line break
    const char* counted;
  };
  // Twenty is the last number without a summary. One more brings the singular form, and 5000 gives
  // 5000 - 20 = 4980.
  const Case cases[] = {
      {20, false, nullptr},
      {21, false, "and 1 more line skipped, not named one by one"},
      {5000, true, "and 4980 more lines skipped, not named one by one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damaged);
    // The damaged lines are lines 13 on, between two good ones.
    std::string text = kHeader + reportOf({"", "", "***** BIOS ******", "", "", "Status\tOK"});
    for (std::size_t i = 0; i < c.damaged; ++i) text += "Status OK\r\n";
    text += c.cut ? "Version\t1" : "Version\t1\r\n";
    ReportJson converted = reportTextToJson(text);
    // A failed conversion parses as null here and fails the comparison, where reading the missing
    // value would end the test with an exception.
    EXPECT_EQ(Json::parse(converted.json.value_or("null"))["BIOS"],
              Json::parse(R"({"Status":"OK","Version":"1"})"));

    std::vector<std::string> expected;
    for (std::size_t line = 13; line < 13 + std::min<std::size_t>(c.damaged, 20); ++line) {
      expected.push_back("line " + std::to_string(line) +
                         ": no TAB between a label and its value; skipped");
    }
    if (c.counted) expected.push_back(c.counted);
    if (c.cut) {
      expected.push_back("line " + std::to_string(13 + c.damaged) +
                         ": the text ends inside this line");
    }
    EXPECT_EQ(converted.skipped, expected);
  }
}

// A report as CreateProblemFile writes it, with the texts the user typed (lines joined with
// CR LF, as a text box joins them) and the names of the running programs in their places.
std::string reportWith(const std::string& description, const std::string& triggers,
                       const std::vector<std::string>& processes,
                       const std::string& findings = {}) {
  // The typed texts go in as they are, without any escape. A line the user typed can look exactly
  // like a banner or a caption of the report, and the reader has to tell them apart by where they
  // stand.
  std::string text = "***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane\r\n";
  text += "Description:\t" + description + "\r\nTriggers:\t" + triggers + "\r\n";
  text += reportOf({"",
                    "",
                    "***** Quellar II Settings ******",
                    "",
                    "",
                    "Version\t2.0.3",
                    "",
                    "",
                    "***** Quellar 1.x Settings ******",
                    "",
                    "",
                    "Not present.",
                    "",
                    "",
                    "***** Computer Profile ******",
                    "",
                    "",
                    "Computer Name             = STUDIO",
                    "***** System Info ******",
                    "",
                    "",
                    "WAN IP Address:\t203.0.113.9",
                    "",
                    "",
                    "***** Running Processes ******",
                    "",
                    ""});
  for (const std::string& name : processes) text += name + "\r\n";
  // The count is written from the list itself, so it stays right when a program's name looks like
  // a banner.
  text += "Total Processes: " + std::to_string(processes.size()) + "\r\n";
  // The findings come last and are empty by default, which gives the form of a report without that
  // section.
  return text + reportOf({"", "", "***** BIOS ******", "", "", "SerialNumber\tX1"}) + findings;
}

TEST(ReportJson, TypedLinesAndProgramNamesStayWhereTheyWereWritten) {
  struct Case {
    const char* name;
    std::string description;
    std::string triggers;
    std::vector<std::string> processes;
  };
  // These rows put lines that look like structure into the two places where foreign text enters a
  // report, the typed fields and the process list. In the fourth row the typed banner is the very
  // one that comes next, but the real "Triggers:" caption still follows it, so it belongs to the
  // description. In the third, the typed sections come before the real Quellar II banner and must
  // not replace the real computer name or serial number.
  const Case cases[] = {
      {"a typed first banner and Hidden line",
       "It stops.\r\n***** Veldmark Problem Report ******\r\n\r\n\r\nHidden:\taccount name",
       "Start",
       {"init"}},
      {"a typed System Info section",
       "It stops.\r\n\r\n\r\n***** System Info ******\r\n\r\n\r\nWAN IP Address:\t1.2.3.4",
       "Start",
       {"init"}},
      {"typed triggers that look like the sections after them",
       "It stops.",
       "Start\r\n\r\n\r\n***** Computer Profile ******\r\n\r\n\r\nComputer Name = EVIL\r\n"
       "***** BIOS ******\r\nSerialNumber\tforged",
       {"init"}},
      {"the exact banner that follows, typed",
       "***** Quellar II Settings ******\r\n\r\n\r\nVersion\t9.9\r\n\r\n\r\n"
       "***** Quellar 1.x Settings ******",
       "",
       {"init"}},
      {"typed captions of the first section",
       "Triggers:\tnot yet\r\nName:\tMallory\r\nDescription:\tagain",
       "Name:\tEve",
       {"init"}},
      {"programs named like banners",
       "It stops.",
       "Start",
       {"***** BIOS ******", "***** Quellar II Settings ******", "***** Running Processes ******",
        "***** Not A Section ******", "init"}},
  };
  // Gives typed text the form it has in the JSON, with LF between lines. Erasing the CR leaves the
  // position on the LF, so the next search goes on from there.
  auto asJsonLines = [](std::string typed) {
    for (std::size_t at = 0; (at = typed.find("\r\n", at)) != std::string::npos;)
      typed.erase(at, 1);
    return typed;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What the fixed parts of reportWith() must give in each row, whatever was typed. Quellar 1.x
    // is missing here because "Not present." reads as null and sectionsOf() removes it.
    Json expected = Json::parse(R"({
      "Veldmark Problem Report": {"Name": "Jane"},
      "Quellar II Settings": {"Version": "2.0.3"},
      "Computer Profile": {"Computer Name": "STUDIO"},
      "System Info": {"WAN IP Address": "203.0.113.9"},
      "Running Processes": {},
      "BIOS": {"SerialNumber": "X1"}})");
    expected["Veldmark Problem Report"]["Description"] = asJsonLines(c.description);
    // Nothing typed is null, not an empty string.
    expected["Veldmark Problem Report"]["Triggers"] =
        c.triggers.empty() ? Json() : Json(asJsonLines(c.triggers));
    expected["Running Processes"]["Processes"] = c.processes;
    expected["Running Processes"]["Total Processes"] = c.processes.size();

    ReportJson converted = reportTextToJson(reportWith(c.description, c.triggers, c.processes));
    EXPECT_EQ(sectionsOf(Json::parse(converted.json.value_or("null"))), expected)
        << converted.error;
    // Text in an odd place is no damage: no row may lead to a skipped line.
    EXPECT_EQ(converted.skipped, std::vector<std::string>());
  }
}

// One finding with a value in it, the name 'Speakers', and one of fixed wording, so that the
// search for the rule is tested with and without a value.
const std::string kFindings =
    reportOf({"", "", "***** Findings ******", "", "",
              "Problem:\tThe master volume of 'Speakers' is muted. Unmute it in your computer's "
              "sound settings.",
              "Note:\tThe public address could not be fetched. The computer may be offline, or a "
              "proxy or a firewall may block the page."});

TEST(ReportJson, FindingsAreListedWithTheirLevelTextAndRule) {
  Json json = parsed(reportWith("It stops.", "Start", {"init"}, kFindings));
  // The report holds only the level and the text. The rule's id is found again from the text,
  // which is why the wording of a finding has to stay in step with the table of rule texts.
  Json expected = Json::parse(R"([
    {"Level": "Problem",
     "Text": "The master volume of 'Speakers' is muted. Unmute it in your computer's sound settings.",
     "Rule": "sound.output-muted"},
    {"Level": "Note",
     "Text": "The public address could not be fetched. The computer may be offline, or a proxy or a firewall may block the page.",
     "Rule": "network.no-public-address"}])");
  EXPECT_EQ(json["Findings"], expected);
  EXPECT_EQ(json["BIOS"], Json::parse(R"({"SerialNumber": "X1"})"));
  EXPECT_EQ(json.back(), expected);  // the last member: the details are at the top

  // "No problems found." is no finding. It gives an empty list, which says that the checks ran,
  // while null below says that the report has no such section.
  Json none =
      parsed(reportWith("It stops.", "Start", {"init"},
                        reportOf({"", "", "***** Findings ******", "", "", "No problems found."})));
  EXPECT_EQ(none["Findings"], Json::array());

  // A report of an earlier release has no such section: its JSON holds null.
  EXPECT_EQ(parsed(reportWith("It stops.", "Start", {"init"}))["Findings"], nullptr);
}

TEST(ReportJson, AFindingOfAnotherReleaseKeepsItsTextAndADamagedOneIsNamed) {
  ReportJson converted = reportTextToJson(reportWith(
      "It stops.", "Start", {"init"},
      reportOf({"", "", "***** Findings ******", "", "", "Warning:\tA rule of a later release.",
                "Trouble:\tno such level", "Problem without a tab"})));
  Json json = Json::parse(converted.json.value_or("null"));
  EXPECT_EQ(
      json["Findings"],
      Json::parse(R"([{"Level": "Warning", "Text": "A rule of a later release.", "Rule": null}])"));
  // Two lines are skipped for different reasons, an unknown level and a missing tab. The finding
  // before them stays although its text belongs to no known rule; only its "Rule" is null.
  ASSERT_EQ(converted.skipped.size(), 2u);
  EXPECT_NE(converted.skipped[0].find("no finding's level"), std::string::npos);
}

// The process list ends at the last BIOS banner, or at the Findings banner when the BIOS section
// is missing; a program may be named like either.
TEST(ReportJson, ProgramsNamedLikeTheFindingsBannerStayInTheProcessList) {
  // Both banners appear as program names before the real ones, so stopping at the first match
  // would cut the list short.
  const std::vector<std::string> processes = {"***** Findings ******", "***** BIOS ******", "init"};
  Json json = parsed(reportWith("It stops.", "Start", processes, kFindings));
  EXPECT_EQ(json["Running Processes"]["Processes"], processes);
  EXPECT_EQ(json["Findings"].size(), 2u);

  const std::vector<std::string> named = {"***** Findings ******", "init"};
  std::string withoutBios = reportWith("It stops.", "Start", named, kFindings);
  // rfind() is needed for the Findings banner below: a program with that name is the first in the
  // list, right after two empty lines, and a search from the front would find it instead of the
  // section.
  const std::size_t bios = withoutBios.rfind("\r\n\r\n***** BIOS ******");
  const std::size_t findings = withoutBios.rfind("\r\n\r\n***** Findings ******");
  // Removes the BIOS section from the empty lines before its banner up to those before the
  // Findings banner, which keeps the framing that the next banner needs.
  withoutBios.erase(bios, findings - bios);
  Json noBios = parsed(withoutBios);
  EXPECT_EQ(noBios["Running Processes"]["Processes"], named);
  EXPECT_EQ(noBios["BIOS"], nullptr);
  EXPECT_EQ(noBios["Findings"].size(), 2u);
}

TEST(ReportJson, HiddenKindsAndTheirNoteRightUnderTheFirstBanner) {
  struct Case {
    const char* name;
    const char* line;
    Json hidden;
    std::optional<std::string> note;
  };
  // A semicolon parts the kinds from the note, and commas part the kinds. The second row has no
  // semicolon, so the note's member must be missing, not null.
  const Case cases[] = {
      {"kinds and a note",
       "Hidden:\taccount name, computer name, home folder, LAN address, WAN address, BIOS serial "
       "number; names shorter than 3 characters only in their own fields",
       {"account name", "computer name", "home folder", "LAN address", "WAN address",
        "BIOS serial number"},
       "names shorter than 3 characters only in their own fields"},
      {"kinds alone, as earlier releases wrote them",
       "Hidden:\taccount name, LAN address",
       {"account name", "LAN address"},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shared header cannot be used here, because the line has to stand between the first
    // banner and the name.
    Json head =
        parsed(reportOf({"***** Veldmark Problem Report ******", "", "", c.line, "Name:\tJane",
                         "Description:\tx", "Triggers:\ty"}))["Veldmark Problem Report"];
    EXPECT_EQ(head["Hidden"], c.hidden);
    std::vector<std::string> members;
    for (auto& [member, value] : head.items()) members.push_back(member);
    std::vector<std::string> expected{"Hidden", "Name", "Description", "Triggers"};
    if (c.note) {
      // The note's place is right behind the list it explains. The members are compared in order,
      // so one added at the end would fail.
      expected.insert(expected.begin() + 1, "Hidden Note");
      EXPECT_EQ(head["Hidden Note"], *c.note);
    }
    EXPECT_EQ(members, expected);
  }
}

TEST(ReportJson, LinesEndingInLfAloneReadTheSame) {
  // Both texts start out the same, and the loop below takes the CR from each line break of this
  // one.
  std::string lf = kHeader + reportOf({"", "", "***** BIOS ******", "", "", "Status\tOK"});
  std::string crlf = lf;
  for (size_t at = 0; (at = lf.find("\r\n", at)) != std::string::npos;) lf.erase(at, 1);
  // Both must read, or the comparison would hold for two failures alike.
  ReportJson fromLf = reportTextToJson(lf), fromCrLf = reportTextToJson(crlf);
  ASSERT_TRUE(fromLf.json.has_value()) << fromLf.error;
  ASSERT_TRUE(fromCrLf.json.has_value()) << fromCrLf.error;
  EXPECT_EQ(Json::parse(*fromLf.json)["BIOS"]["Status"], "OK");
  // Compares the JSON as text, so the two must agree in the order of members and in layout as well
  // as in their values.
  EXPECT_EQ(*fromLf.json, *fromCrLf.json);
}

// Labels are grouped the same way in a small section, whose labels are kept in a table, and in
// one too long for the table.
TEST(ReportJson, RepeatedLabelsGatherAtAnySectionSize) {
  // The sizes 256 and 257 are neighbours so that a change of method between them would show, and
  // 600 is well beyond both.
  for (int count : {3, 256, 257, 600}) {
    SCOPED_TRACE(count);
    std::string text = kHeader + reportOf({"", "", "***** Quellar II Settings ******", "", ""});
    // The expected object is built beside the text by the simple rule. For a count of 3 the lines
    // are B, C, B, which gives {"B":["0","2"],"C":"1"}. A label's place in the object is that of
    // its first line.
    Json expected = Json::object();
    for (int i = 0; i < count; ++i) {
      // B first, then A and B by turns, C once in the middle.
      const std::string label = i == count / 2 ? "C" : (i % 2 == 0 ? "B" : "A");
      text += label + "\t" + std::to_string(i) + "\r\n";
      // C occurs once at each size, so a label that does not repeat must keep a plain value
      // between labels that have turned into arrays.
      if (label == "C") {
        expected[label] = std::to_string(i);
      } else if (!expected.contains(label)) {
        expected[label] = std::to_string(i);
      } else {
        // The second value turns the first into an array, and later ones are added to it in the
        // order of the lines.
        if (!expected[label].is_array()) expected[label] = Json::array({expected[label]});
        expected[label].push_back(std::to_string(i));
      }
    }
    EXPECT_EQ(parsed(text)["Quellar II Settings"], expected);
  }
}

// A line of JSON Lines: the same document on one line, its file's name first. The name is UTF-8
// whatever the report's encoding, and a Windows-1252 report with CR LF gives the same line as
// its UTF-8 form with LF alone.
TEST(ReportJson, CompactFormIsTheSameDocumentOnOneLineWithItsFileFirst) {
  // The description runs over two lines and its "ë" needs two bytes in UTF-8, which covers the two
  // things that could make the compact line differ: a line break inside a value and the encoding.
  const std::string utf8Lf =
      "***** Veldmark Problem Report ******\n\n\nName:\tZo\xC3\xAB\nDescription:\tIt "
      "crashes\nwhen I record\nTriggers:\t\n\n\n***** Sound Card Mixer Settings ******\n\n\n"
      "Destination: Speakers (Typ: 4)\n  Muted: True\n\n\n***** Running Processes ******\n\n\n"
      "explorer.exe\nTotal Processes: 1\n";
  std::string windowsCrLf;
  for (char c : utf8Lf) {
    if (c == '\n') windowsCrLf += '\r';
    windowsCrLf += c;
  }
  // One byte in place of two: the text now has no UTF-8 sequence left, and is therefore read as
  // Windows-1252.
  windowsCrLf.replace(windowsCrLf.find("\xC3\xAB"), 2, "\xEB");
  const std::string file = "260101_Zo\xC3\xAB_Trouble.txt";

  // Also requires a reading without error or skipped lines, so that two equal lines cannot both
  // come from a failure.
  auto compact = [&](const std::string& text) {
    std::string line;
    const ReportReading read = writeReportJson(
        text, [&line](std::string_view piece) { line.append(piece); }, {JsonLayout::Compact, file});
    EXPECT_EQ(read.error, "");
    EXPECT_TRUE(read.skipped.empty());
    return line;
  };
  const std::string line = compact(windowsCrLf);
  EXPECT_EQ(line, compact(utf8Lf));
  ASSERT_FALSE(line.empty());
  // The first line break is the last character. The one typed in the description must thus have
  // been written as an escape, or the document would be split in two.
  EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  EXPECT_EQ(line.rfind("{\"File\":\"260101_Zo\\u00eb_Trouble.txt\",\"Report Format\":1,", 0), 0u)
      << line;
  // The file's name is put in first and the members of the ordinary document follow in their
  // order, which makes the two forms equal except for this one member.
  Json expected = Json::object({{"File", "260101_Zo\u00eb_Trouble.txt"}});
  const Json document = parsed(windowsCrLf);
  for (const auto& [key, value] : document.items()) expected[key] = value;
  EXPECT_EQ(Json::parse(line), expected);
  EXPECT_EQ(expected["Sound Card Mixer Settings"]["Destinations"][0]["Muted"], true);
}

// The details, the report's last section, lead the document; a line typed like their banner is
// no such section, and damaged details are named after every earlier damaged line.
TEST(ReportJson, DetailsLeadTheDocumentFromTheReportsEnd) {
  // "Release" is given twice and the first one counts. "Colour" is a caption with no detail behind
  // it. Both are named as skipped further down.
  const std::string details =
      reportOf({"", "", "***** Report Details ******", "", "",
                "Program:\tComputer Profiler for Troubleshooting", "Release:\t1.0.2",
                "Platform:\tLinux", "Platform Version:\t", "Written:\t2027-01-03T18:51:01+01:00",
                "Report Format:\t2", "Release:\t9.9", "Colour:\tblue"});
  const std::string text =
      kHeader + reportOf({"", "", "***** Quellar II Settings ******", "", "", "Version 2"}) +
      details;
  ReportJson converted = reportTextToJson(text);
  ASSERT_TRUE(converted.json.has_value()) << converted.error;
  const Json json = Json::parse(*converted.json);
  // The details stand at the end of the report and at the top of the JSON, and they have no object
  // of their own: their members are those of the document.
  EXPECT_EQ(json.begin().key(), "Report Format");
  EXPECT_EQ(json["Report Format"], 2);
  EXPECT_EQ(json["Release"], "1.0.2");
  EXPECT_EQ(json["Platform Version"], nullptr);
  EXPECT_EQ(json["Machine Key"], nullptr);
  EXPECT_FALSE(json.contains("Report Details"));
  EXPECT_EQ(converted.skipped,
            (std::vector<std::string>{"line 12: no TAB between a label and its value; skipped",
                                      "line 24: a detail given again; skipped",
                                      "line 25: no detail this release knows; skipped"}));

  // A section of a later release after the details: the details stay the report's.
  const Json later =
      parsed(text + reportOf({"", "", "***** Warranty ******", "", "", "Until:\t2030"}));
  EXPECT_EQ(later["Report Format"], 2);
  // The label keeps its colon because a section the reader does not know is split at the tab
  // alone. Its value stays text, although it looks like a number.
  EXPECT_EQ(later["Warranty"], Json::parse(R"({"Until:": "2030"})"));

  // Typed into the description of a report of format 1: the rest of the report follows it.
  const std::string typed =
      reportOf({"***** Veldmark Problem Report ******", "", "", "Name:\tJane",
                "Description:\tIt says:", "", "***** Report Details ******", "Report Format:\t7",
                "Triggers:\t", "", "", "***** BIOS ******", "", "", "Status\tOK"});
  const Json read = parsed(typed);
  // The typed "Report Format" of 7 must not count. The report has no details of its own and is
  // therefore of format 1, and the BIOS section after the typed lines is still read.
  EXPECT_EQ(read["Report Format"], 1);
  EXPECT_EQ(read["BIOS"]["Status"], "OK");
}

// The ending .txt is replaced. The dot in the folder "a.b" is no ending of the file, so "report"
// keeps its name and .json is added.
TEST(ReportJson, JsonPathBesideTheReport) {
  EXPECT_EQ(jsonPathFor("D:\\out\\090305_Jane_Trouble.txt"), "D:\\out\\090305_Jane_Trouble.json");
  EXPECT_EQ(jsonPathFor("/tmp/a.b/report"), "/tmp/a.b/report.json");
}

}  // namespace
}  // namespace profiler
