// The kernel's sound cards and their open substreams, from /proc/asound content and from a small
// tree of it built in the test's own folder.

#include "platform/linux/asound_proc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace profiler {
namespace {

namespace fs = std::filesystem;

// Two cards as a desktop with an onboard codec and a USB interface prints them.
constexpr const char* kTwoCards =
    " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
    "                      HDA Intel PCH at 0xf7f10000 irq 32\n"
    " 1 [Studio         ]: USB-Audio - Scarlett 2i2 USB\n"
    "                      Focusrite Scarlett 2i2 USB at usb-0000:00:14.0-2, high speed\n";

// Each row's text is parsed and compared card by card. A card starts on a line with its number, an
// id in brackets, a colon and "driver - short name"; the line below it holds the long name.
// Padding inside the brackets and around the dash is not part of a name.
TEST(ParseAsoundCards, ReadsEachCardsNumberIdShortAndLongName) {
  struct Card {
    // The number comes from the text, not from the card's place in the list: the second row has
    // cards 10 and 12 and nothing between them.
    int index;
    std::string id, driver, shortName, longName;
  };
  struct Case {
    const char* name;
    std::string content;
    std::vector<Card> cards;
  };
  // In the garbage row each line breaks one rule: no number, a negative number, a blank id, no
  // colon after the bracket, no dash between driver and name. The stray line at the end has no
  // accepted card before it to belong to, so the row yields no card at all.
  const Case cases[] = {
      {"two cards",
       kTwoCards,
       {{0, "PCH", "HDA-Intel", "HDA Intel PCH", "HDA Intel PCH at 0xf7f10000 irq 32"},
        {1, "Studio", "USB-Audio", "Scarlett 2i2 USB",
         "Focusrite Scarlett 2i2 USB at usb-0000:00:14.0-2, high speed"}}},
      {"numbers of two digits, a gap, odd spacing, no final line break",
       "10 [Loopback]:   Loopback   -   Loopback  \n"
       "   Loopback 1\n"
       "12 [Dummy          ]: Dummy - Dummy 1\n"
       "                      Dummy 1",
       {{10, "Loopback", "Loopback", "Loopback", "Loopback 1"},
        {12, "Dummy", "Dummy", "Dummy 1", "Dummy 1"}}},
      {"a card without its long-name line takes its short name",
       " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
       " 1 [Dummy          ]: Dummy - Dummy 1\n",
       {{0, "PCH", "HDA-Intel", "HDA Intel PCH", "HDA Intel PCH"},
        {1, "Dummy", "Dummy", "Dummy 1", "Dummy 1"}}},
      {"no card", "--- no soundcards ---\n", {}},
      {"empty", "", {}},
      {"garbage",
       "\x01\xff[]: - \n-3 [X]: a - b\n 2 [ ]: a - b\n 4 [Y] a - b\n 5 [Z]: no dash\n"
       "   stray long name\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<AsoundCard> cards = parseAsoundCards(c.content);
    // Has to stop the test on a mismatch, because the loop below indexes the expected cards by the
    // parsed count.
    ASSERT_EQ(cards.size(), c.cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(cards[i].index, c.cards[i].index);
      EXPECT_EQ(cards[i].id, c.cards[i].id);
      EXPECT_EQ(cards[i].driver, c.cards[i].driver);
      EXPECT_EQ(cards[i].shortName, c.cards[i].shortName);
      EXPECT_EQ(cards[i].longName, c.cards[i].longName);
    }
  }
}

// Only "closed" and empty text count as not open. Any other text is an open substream, and a field
// that cannot be read keeps its empty value: "owner_pid : many" gives owner 0 and no state, but
// the substream is still reported.
TEST(ParsePcmSubstreamStatus, AnOpenSubstreamGivesItsStateAndOwner) {
  struct Case {
    const char* name;
    std::string content;
    bool open;
    std::string state;
    // Zero stands for an owner that is not known, whether the kernel printed 0 or no readable
    // number was there.
    std::uint32_t owner;
  };
  const Case cases[] = {
      {"closed", "closed\n", false, "", 0},
      {"running",
       "state: RUNNING\nowner_pid   : 1234\ntrigger_time: 5086.817430542\n"
       "tstamp      : 5087.021093211\ndelay       : 7680\navail       : 1920\n"
       "avail_max   : 2048\n-----\nhw_ptr      : 9792\nappl_ptr    : 17472\n",
       true, "RUNNING", 1234},
      {"prepared, not yet started", "state: PREPARED\nowner_pid   : 77\n", true, "PREPARED", 77},
      {"the owner outside this pid namespace", "state: SETUP\nowner_pid   : 0\n", true, "SETUP", 0},
      {"open, its status not to be had", "error -5\n", true, "", 0},
      {"empty", "", false, "", 0},
      {"garbage", "\xff\xfe\nowner_pid : many\n", true, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<PcmSubstreamUse> use = parsePcmSubstreamStatus(c.content);
    ASSERT_EQ(use.has_value(), c.open);
    // A closed substream has no state or owner to compare; the line above has already checked that
    // it was expected to be closed.
    if (!use) continue;
    EXPECT_EQ(use->state, c.state);
    EXPECT_EQ(use->ownerPid, c.owner);
  }
}

// Builds a small /proc below a temporary folder. GoogleTest makes a new fixture object for each
// test, so every test starts from an empty tree and writes just the files it needs.
class AsoundTree : public ::testing::Test {
 protected:
  // Parent folders are made first because a file stream does not create them. The stream is a
  // temporary, so the file is flushed and closed before the next statement reads the tree.
  void write(const std::string& inside, const std::string& content) {
    fs::path file = folder_.path() / inside;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << content;
  }
  FileRoot root() const { return FileRoot::fixture(folder_.string()); }

  test::TempFolder folder_{"profiler-asound"};
};

// The last letter of a pcm folder gives its direction, p for playback and c for recording. A card
// yields one device per direction however many pcm folders it has: card 0 has pcm0p, pcm3p and
// pcm0c and gives two devices. Card 1 gives one and card 2 one, four in all.
TEST_F(AsoundTree, EachCardIsADeviceForEachDirectionItPlays) {
  write("proc/asound/card0/pcm0p/sub0/status", "closed\n");
  write("proc/asound/card0/pcm0c/sub0/status", "closed\n");
  write("proc/asound/card0/pcm3p/sub0/status", "closed\n");            // HDMI: playback only
  write("proc/asound/card1/pcm0c/sub0/status", "closed\n");            // a microphone
  // With no pcm folder to tell a direction, card 2 is still listed, as a single playback device.
  fs::create_directories(folder_.path() / "proc/asound/card2/midi0");  // MIDI only
  fs::create_directories(folder_.path() / "proc/asound/card1/pcm0x");  // not a direction
  // The third card's number must be 2 to match the card2 folder made above, since folders are
  // found by card number.
  std::vector<AsoundCard> cards =
      parseAsoundCards(std::string(kTwoCards) +
                       " 2 [MidiSport      ]: USB-Audio - MidiSport 2x2\n"
                       "                      M-Audio MidiSport 2x2 at usb-1\n");
  std::vector<SoundDevice> devices = asoundCardDevices(root(), cards);
  ASSERT_EQ(devices.size(), 4u);
  struct Expected {
    std::string id, name;
    std::vector<std::string> otherNames;
    SoundFlow flow;
  };
  // Devices come in card order, playback before recording. Both directions of card 0 share the id
  // "hw:0", so the id alone does not tell them apart; the flow does.
  const Expected expected[] = {
      {"hw:0", "HDA Intel PCH at 0xf7f10000 irq 32", {"HDA Intel PCH", "PCH"}, SoundFlow::Playback},
      {"hw:0",
       "HDA Intel PCH at 0xf7f10000 irq 32",
       {"HDA Intel PCH", "PCH"},
       SoundFlow::Recording},
      {"hw:1",
       "Focusrite Scarlett 2i2 USB at usb-0000:00:14.0-2, high speed",
       {"Scarlett 2i2 USB", "Studio"},
       SoundFlow::Recording},
      {"hw:2",
       "M-Audio MidiSport 2x2 at usb-1",
       {"MidiSport 2x2", "MidiSport"},
       SoundFlow::Playback},
  };
  for (std::size_t i = 0; i < devices.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(devices[i].layer, SoundLayer::Card);
    EXPECT_EQ(devices[i].id, expected[i].id);
    EXPECT_EQ(devices[i].name, expected[i].name);
    EXPECT_EQ(devices[i].otherNames, expected[i].otherNames);
    EXPECT_EQ(devices[i].flow, expected[i].flow);
    EXPECT_FALSE(devices[i].isDefault);
    EXPECT_EQ(devices[i].state, SoundDeviceState::Active);
    // At this layer mute and volume are left without a value, which is not the same as unmuted or
    // zero percent.
    EXPECT_FALSE(devices[i].muted.has_value());
    EXPECT_FALSE(devices[i].channelPercent.has_value());
  }
}

// One holder is reported per card and process, not per substream: process 4242 has both playback
// and recording open on card 0 and appears once. With process 99 on card 0 and process 7 on card 1
// that makes three.
TEST_F(AsoundTree, OpenSubstreamsNameTheirCardAndTheProgramHoldingThem) {
  write("proc/asound/card0/pcm0p/sub0/status", "state: RUNNING\nowner_pid   : 4242\n");
  write("proc/asound/card0/pcm0p/sub1/status", "closed\n");
  write("proc/asound/card0/pcm0c/sub0/status", "state: PREPARED\nowner_pid   : 4242\n");
  write("proc/asound/card0/pcm1p/sub0/status", "state: SETUP\nowner_pid   : 99\n");
  write("proc/asound/card0/pcm1p/sub0/hw_params", "access: RW_INTERLEAVED\n");
  // A file that is no substream's status is passed over.
  write("proc/asound/card0/pcm1p/info", "state: RUNNING\nowner_pid   : 5\n");
  write("proc/asound/card1/pcm0p/sub0/status", "state: RUNNING\nowner_pid   : 7\n");
  // The program's name is read from the comm file of the owner's process, without its final line
  // break.
  write("proc/4242/comm", "ardour-8.4\n");
  write("proc/7/comm", "pulseaudio\n");
  // Process 99 has ended since: its name is not to be had.
  std::vector<SoundDeviceHolder> holders = asoundHolders(root(), parseAsoundCards(kTwoCards));
  ASSERT_EQ(holders.size(), 3u);
  // A holder names its device by the card's long name, the same text asoundCardDevices gives as
  // the device's name, so the two lists can be matched.
  EXPECT_EQ(holders[0].device, "HDA Intel PCH at 0xf7f10000 irq 32");
  EXPECT_EQ(holders[0].processId, 4242u);
  EXPECT_EQ(holders[0].program, "ardour-8.4");
  EXPECT_EQ(holders[1].device, "HDA Intel PCH at 0xf7f10000 irq 32");
  EXPECT_EQ(holders[1].processId, 99u);
  // A process whose name cannot be read is kept with its number and an empty program, not dropped.
  EXPECT_EQ(holders[1].program, "");
  EXPECT_EQ(holders[2].device, "Focusrite Scarlett 2i2 USB at usb-0000:00:14.0-2, high speed");
  EXPECT_EQ(holders[2].processId, 7u);
  EXPECT_EQ(holders[2].program, "pulseaudio");
}

// Nothing is written here, so the root is an empty folder. Without status files there are no
// holders, while the two parsed cards still give one device each.
TEST_F(AsoundTree, NoProcAsoundGivesNothing) {
  EXPECT_TRUE(asoundCardDevices(root(), {}).empty());
  EXPECT_TRUE(asoundHolders(root(), parseAsoundCards(kTwoCards)).empty());
  EXPECT_EQ(asoundCardDevices(root(), parseAsoundCards(kTwoCards)).size(), 2u)
      << "a card whose folder cannot be read is still known by its names";
}

}  // namespace
}  // namespace profiler
