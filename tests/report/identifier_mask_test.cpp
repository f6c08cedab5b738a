/*
 * Runs identifiers through a mask and compares the text that comes back, first as free text, then
 * as whole report lines rendered by their kind. Most tests fill a mask through maskOf() and then
 * ask it about a table of texts; the address test keeps one mask for its whole table. An
 * identifier's shape decides how it is matched: a name by its spelling with case folded, an IPv6
 * address by its value too. The last test covers the case folding helpers on their own, including
 * the map from folded bytes back to the original ones.
 */
#include "report/identifier_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/unicode_case.h"
#include "report/report_line.h"

namespace profiler {
namespace {

// The shape defaults to Name, so that a row can write {"alice"} alone and name a shape just for
// addresses.
struct Identifier {
  std::string value;
  IdentifierShape shape = IdentifierShape::Name;
};

// Adds the identifiers in the order given and leaves overlaps to the mask: "alice" before
// "vm-alice" must still give one placeholder for "vm-alice", not "vm-(hidden)".
IdentifierMask maskOf(const std::vector<Identifier>& identifiers) {
  IdentifierMask mask;
  for (const Identifier& identifier : identifiers) mask.add(identifier.value, identifier.shape);
  return mask;
}

TEST(IdentifierMask, HidesEachIdentifierWhereItStandsAsAWholeWord) {
  constexpr auto kAddress = IdentifierShape::Address;
  struct Case {
    const char* name;
    std::vector<Identifier> identifiers;
    std::string text;
    std::string expected;
  };
  // The cut names count raw bytes. "zorkhost-quarte" is 8 + 1 + 6 = 15 bytes. In
  // "zork\tquartermaster" the tab counts as one byte, giving 4 + 1 + 10, although the report shows
  // it as the four characters \x09. The Cyrillic name takes 2 bytes for its first letter, 1 for
  // the dash and 12 for six more letters, so the cut form ends after "к-Переде", and a text with
  // one letter more is another word.
  const Case cases[] = {
      {"nothing to hide", {}, "HOME=/home/alice", "HOME=/home/alice"},
      {"empty and blank identifiers hide nothing", {{""}, {"   "}}, "a b", "a b"},
      {"inside a path", {{"alice"}}, "HOME=/home/alice/x", "HOME=/home/(hidden)/x"},
      {"any ASCII case",
       {{"Studio-PC"}},
       "STUDIO-PC studio-pc sTuDiO-Pc",
       "(hidden) (hidden) (hidden)"},
      {"never inside a longer word",
       {{"debian"}},
       "Debian GNU/Linux debian12 debianx xdebian",
       "(hidden) GNU/Linux debian12 debianx xdebian"},
      {"an underscore, a dot or a dash ends a word",
       {{"zork"}},
       "zork_1 zork.lan zork-2",
       "(hidden)_1 (hidden).lan (hidden)-2"},
      {"names shorter than three characters stay in free text",
       {{"al"}, {"o"}, {"12"}},
       "Total RAM al o 12",
       "Total RAM al o 12"},
      {"a three-letter name is hidden", {{"bob"}}, "bob's", "(hidden)'s"},
      {"overlapping names become one placeholder",
       {{"alice"}, {"vm-alice"}},
       "user@vm-alice:~",
       "user@(hidden):~"},
      {"a name inside another name",
       {{"corp"}, {"vm.corp.example"}},
       "vm.corp.example",
       "(hidden)"},
      {"a whole IPv4 address",
       {{"10.0.0.1", kAddress}},
       "10.0.0.1, 10.0.0.12, 110.0.0.1, 10.0.0.1.5, ip=10.0.0.1. (10.0.0.1)",
       "(hidden), 10.0.0.12, 110.0.0.1, 10.0.0.1.5, ip=(hidden). ((hidden))"},
      {"a whole IPv6 address in any case",
       {{"fe80::1", kAddress}},
       "FE80::1%eth0 fe80::12 fe80::1:2 addr:fe80::1",
       "(hidden)%eth0 fe80::12 fe80::1:2 addr:(hidden)"},
      {"a WAN address next to a port",
       {{"203.0.113.7", kAddress}},
       "Server=203.0.113.7:443 203.0.113.70",
       "Server=(hidden):443 203.0.113.70"},
      {"a home folder",
       {{"/home/zqxw2"}},
       "/home/zqxw2/tmp /home/zqxw23",
       "(hidden)/tmp /home/zqxw23"},
      {"Unicode case folding",
       {{"zörkhost"}},
       "Server=ZÖRKHOST zÖrkhost",
       "Server=(hidden) (hidden)"},
      {"a capital beyond ASCII in the identifier itself",
       {{"Ömer"}},
       "ömer ÖMER Ömer",
       "(hidden) (hidden) (hidden)"},
      {"folding that changes a character's length", {{"kelvin"}}, "\u212Aelvin", "(hidden)"},
      {"a letter beyond ASCII continues a word",
       {{"host"}},
       "hosté éhost host",
       "hosté éhost (hidden)"},
      {"the escaped form the report shows",
       {{"zork\tqhost"}},
       "zork\\x09qhost zork\\x09QHOST",
       "(hidden) (hidden)"},
      {"the 15-byte start of a program name",
       {{"zorkhost-quartermaster"}},
       "zorkhost-quarte zorkhost-quartermaster",
       "(hidden) (hidden)"},
      {"the 15-byte start in the escaped form the report shows",
       {{"zork\tquartermaster"}},
       "zork\\x09quartermas 7",
       "(hidden) 7"},
      // 13 characters, but 25 bytes: the kernel cuts it after the 15th byte, not the 15th letter.
      {"the 15-byte start of a name beyond ASCII",
       {{"к-Переделкино"}},
       "к-Переде К-ПЕРЕДЕ к-Передел",
       "(hidden) (hidden) к-Передел"},
      {"invalid UTF-8 around an identifier stays",
       {{"bob"}},
       std::string("\xff\xfe bob \xc3(\x80", 10),
       std::string("\xff\xfe (hidden) \xc3(\x80", 15)},
      {"a UTF-8 name in a Windows path",
       {{"jürgen"}},
       "C:\\Users\\JÜRGEN\\x",
       "C:\\Users\\(hidden)\\x"},
      {"empty text", {{"bob"}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh mask for each row keeps one row's identifiers from hiding text in the next.
    EXPECT_EQ(maskOf(c.identifiers).maskFreeText(c.text), c.expected);
  }
}

TEST(IdentifierMask, HidesAnIpv6AddressInEverySpellingOfItsValue) {
  IdentifierMask mask;
  // One mask serves the whole table, since the rows differ in how the text spells this address and
  // not in what is hidden.
  mask.add("2001:db8:4711::beef", IdentifierShape::Address);
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"as the system writes it", "a=2001:db8:4711::beef", "a=(hidden)"},
      {"every group written out", "2001:db8:4711:0:0:0:0:beef", "(hidden)"},
      {"leading zeros", "2001:0db8:4711:0000::beef", "(hidden)"},
      {"the zeros compressed elsewhere", "2001:db8:4711:0::0:beef", "(hidden)"},
      {"upper case", "2001:DB8:4711:0:0:0:0:BEEF", "(hidden)"},
      {"a dotted tail", "2001:db8:4711::0.0.190.239", "(hidden)"},
      {"in brackets with a port", "[2001:db8:4711:0:0:0:0:beef]:443", "[(hidden)]:443"},
      {"with a zone and a prefix length", "2001:db8:4711:0::beef%v0 2001:db8:4711::beef/64",
       "(hidden)%v0 (hidden)/64"},
      {"after a label and before a sentence's end", "addr:2001:db8:4711::0:beef.",
       "addr:(hidden)."},
      {"another address stays", "2001:db8:4711::beee 2001:db8:4711::beef:1 2001:db8:4711:1::beef",
       "2001:db8:4711::beee 2001:db8:4711::beef:1 2001:db8:4711:1::beef"},
      {"a longer run stays", "2001:db8:4711:0:0:0:0:0:beef", "2001:db8:4711:0:0:0:0:0:beef"},
      {"times and hardware addresses stay", "12:30:45 aa:bb:cc:dd:ee:ff",
       "12:30:45 aa:bb:cc:dd:ee:ff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mask.maskFreeText(c.text), c.expected);
  }
  // An IPv4 address in the IPv6 form that maps it, in any spelling.
  IdentifierMask v4;
  v4.add("192.0.2.5", IdentifierShape::Address);
  EXPECT_EQ(v4.maskFreeText("::ffff:c000:205 ::FFFF:192.0.2.5 ::ffff:c000:206"),
            "(hidden) (hidden) ::ffff:c000:206");
  // A name is matched by its spelling only.
  IdentifierMask names;
  // The same characters as in the first mask, added as a name: the written-out spelling now stays,
  // which shows that the shape and not the look of the value turns on the comparison by value.
  names.add("2001:db8:4711::beef", IdentifierShape::Name);
  EXPECT_EQ(names.maskFreeText("2001:db8:4711:0:0:0:0:beef"), "2001:db8:4711:0:0:0:0:beef");
}

TEST(IdentifierMask, ALineIsMaskedByItsKind) {
  // "al" is too short to be hidden in free text, so the identifier field below can be hidden only
  // because of its kind.
  const IdentifierMask mask = maskOf({{"debian"}, {"al"}});
  struct Case {
    const char* name;
    ReportLine line;
    std::string expected;
  };
  const Case cases[] = {
      {"a fixed text is never touched", fixedLine("Operating System:\tDebian GNU/Linux 12"),
       "Operating System:\tDebian GNU/Linux 12"},
      {"an identifier field is hidden whole, even a short one",
       {"Current Username          = ", "al", LineKind::Identifier},
       "Current Username          = (hidden)"},
      {"an empty identifier field stays empty",
       {"LAN IP Address:\t", "", LineKind::Identifier},
       "LAN IP Address:\t"},
      {"free text keeps its label",
       {"Printer:\t", "debian-laser", LineKind::FreeText},
       "Printer:\t(hidden)-laser"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mask is passed by pointer, and null means that nothing is hidden; the next check holds
    // that form to the line's plain text.
    EXPECT_EQ(renderLine(c.line, &mask), c.expected);
    EXPECT_EQ(renderLine(c.line, nullptr), c.line.text()) << "without a mask, lines stay";
  }
}

TEST(UnicodeCase, FoldsEveryScriptAndKnowsWhereEachByteCameFrom) {
  struct Case {
    const char* name;
    std::string text;
    std::string folded;
  };
  const Case cases[] = {
      {"ASCII", "AbC", "abc"},
      {"Latin-1", "ÄÖÜß", "äöüß"},
      {"Greek and Cyrillic", "ΣΑΣ ДОМ", "σασ дом"},
      {"the Kelvin sign becomes one byte", "\u212A", "k"},
      {"a character outside the basic plane", "\U00010400", "\U00010428"},
      {"invalid bytes stay", std::string("A\xff\xc3", 3), std::string("a\xff\xc3", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FoldedText folded = foldCase(c.text);
    EXPECT_EQ(folded.text, c.folded);
    // There is one origin for each folded byte and one more for the end, so that the end of a
    // match at the very end of the text can be mapped back too.
    ASSERT_EQ(folded.origin.size(), folded.text.size() + 1);
    EXPECT_EQ(folded.origin.back(), c.text.size());
  }
  // The Kelvin sign takes bytes 1 to 3 and folds to one "k". The folded text "akb" thus comes from
  // bytes 0, 1 and 4, and the closing entry is the original length, 5.
  EXPECT_EQ(foldCase("a\u212Ab").origin, (std::vector<std::size_t>{0, 1, 4, 5}));
  // Counts characters, not bytes: "z", the two-byte "ö" and the stray byte, which counts as one.
  EXPECT_EQ(characterCount("zö\xff"), 3u);
}

}  // namespace
}  // namespace profiler
