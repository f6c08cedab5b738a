/*
 * Checks the mixer listing at two levels: MixerListing called directly on a mixer opened over fake
 * devices, then the same listing driven through Form1. In the form, choosing a device kind fills
 * the device box and selects its first entry, which opens that device's mixer and writes its lines
 * to ListM. Expected rows include the blank separators, because the report carries the listing row
 * by row.
 */
#include "audio/mixer_panel.h"

#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "audio/win_mixer_fixture.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

using namespace mixer_fixture;

// Copies the rows from the top down and keeps blank ones as empty strings, so separators count in
// a comparison.
std::vector<std::string> lines(const ListBox& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i));
  return out;
}

// Six rows are four of values, a blank that ends the destination's own values and a blank that
// ends the destination.
TEST(MixerListing, ListsADestinationWithoutSourcesInSixLines) {
  Fake fake;
  // The loudest channel gives the volume: 32768 of 65535 is 50 percent, where an average of the
  // two channels would give 25. The name's trailing spaces are dropped.
  fake.mixers.push_back(
      {destination(line("Master Volume   ", 4, 2, {volume({0, 32768}), mute(true)}), 0)});
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  clsWinMixer mixer(fake);
  ASSERT_TRUE(mixer.DeviceOpen(0, 0));
  ListBox& ListM = toolkit.listBox("ListM");
  // A row from before the call must be gone afterwards: the listing replaces the content and does
  // not append.
  ListM.addItem("stale");
  MixerListing(ListM, mixer);
  EXPECT_EQ(lines(ListM),
            (std::vector<std::string>{"Destination: Master Volume (Typ: 4)", "  Volume: 50",
                                      "  Muted: True", "  Channels: 2", "", ""}));
}

// A missing control shows as a fixed value instead of a missing row, so each destination and
// source keeps its number of rows: volume -1 and muted True.
TEST(MixerListing, ListsSourcesUnderTheirDestinationsWithFailureValues) {
  Fake fake;
  Fake::Destination speakers = destination(line("Speakers", 4, 2, {volume({65535, 0})}), 5);
  Fake::Destination recording = destination(line("Recording", 7, 1, {selector({0, 0, 1})}), 3);
  recording.sources[0] = line("  Mic ", 0x1003, 1);  // no controls at all
  fake.mixers.push_back({speakers, recording});
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  clsWinMixer mixer(fake);
  ASSERT_TRUE(mixer.DeviceOpen(0, 0));
  ListBox& ListM = toolkit.listBox("ListM");
  MixerListing(ListM, mixer);
  std::vector<std::string> got = lines(ListM);
  // A destination takes 6 rows plus 5 for each source: 6 + 5 * 5 = 31 for Speakers and 6 + 3 * 5 =
  // 21 for Recording, 52 together.
  ASSERT_EQ(got.size(), 52u);
  EXPECT_EQ(
      std::vector<std::string>(got.begin(), got.begin() + 11),
      (std::vector<std::string>{
          "Destination: Speakers (Typ: 4)", "  Volume: 100", "  Muted: True", "  Channels: 2", "",
          "   Source: Source 0 (Typ: 4104)", "       Volume: 100", "       Muted: False",
          "       Selected: False", "       Channels: 2", "   Source: Source 1 (Typ: 4104)"}));
  // Row 30 is the blank that closes Speakers, so Recording starts at row 31.
  EXPECT_EQ(got[30], "");
  EXPECT_EQ(std::vector<std::string>(got.begin() + 31, got.begin() + 41),
            (std::vector<std::string>{
                "Destination: Recording (Typ: 7)", "  Volume: -1", "  Muted: True", "  Channels: 1",
                "", "   Source: Mic (Typ: 4099)", "       Volume: -1", "       Muted: True",
                "       Selected: True", "       Channels: 1"}));
  EXPECT_EQ(got[51], "");
}

// A query that succeeds without writing differs from a missing control: it lists volume 0 and
// muted False, not -1 and True. The fake's own 12345 and set mute must not show through.
TEST(MixerListing, ListsAValueTheDriverDidNotWriteAsTheZeroOfItsCall) {
  Fake fake;
  fake.mixers.push_back({wineMaster()});
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  clsWinMixer mixer(fake);
  ASSERT_TRUE(mixer.DeviceOpen(0, 0));
  ListBox& ListM = toolkit.listBox("ListM");
  MixerListing(ListM, mixer);
  std::vector<std::string> got = lines(ListM);
  ASSERT_EQ(got.size(), 11u);
  EXPECT_EQ(std::vector<std::string>(got.begin() + 5, got.begin() + 10),
            (std::vector<std::string>{"   Source: Master Volume (Typ: 4104)", "       Volume: 0",
                                      "       Muted: False", "       Selected: False",
                                      "       Channels: 1"}));
}

// Builds the controls before the form that works on them. Load is not called, so these tests rely
// only on what the constructor sets up.
struct PanelFixture {
  PanelFixture() {
    toolkit.build(form1Layout());
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{});
  }
  // Members are destroyed in reverse order, so the form goes before the toolkit and the fake
  // platform it was built on.
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  std::unique_ptr<Form1> form;
  ComboBox& cboDevMode() { return toolkit.comboBox("cboDevMode"); }
  ComboBox& cboDev() { return toolkit.comboBox("cboDev"); }
  ListBox& ListM() { return toolkit.listBox("ListM"); }
};

TEST(MixerPanel, ChoosingAKindListsItsDevicesAndOpensTheFirstBeforeAnyReport) {
  PanelFixture f;
  f.fake.multimedia.devices[device_kind::kWaveOut] = {"Out A  ", "Out B"};
  f.fake.multimedia.mixers.push_back({destination(line("Speakers", 4, 2), 0)});
  f.fake.multimedia.mixers.push_back({destination(line("Other  ", 4, 1), 0)});
  f.fake.multimedia.mixerOfDevice[{device_kind::kWaveOut, 0}] = 0;
  f.fake.multimedia.mixerOfDevice[{device_kind::kWaveOut, 1}] = 1;

  f.cboDevMode().setSelectedIndex(1);  // "WaveOut"
  EXPECT_EQ(f.cboDev().count(), 2);
  // The device box keeps the driver's trailing spaces; only the listing trims names.
  EXPECT_EQ(f.cboDev().item(0), "Out A  ");
  EXPECT_EQ(f.cboDev().selectedIndex(), 0);
  EXPECT_EQ(f.ListM().item(0), "Destination: Speakers (Typ: 4)");

  f.cboDev().setSelectedIndex(1);
  EXPECT_EQ(f.ListM().item(0), "Destination: Other (Typ: 4)");
  // A single open handle after two choices shows that the first mixer was closed when the second
  // was opened.
  EXPECT_EQ(f.fake.multimedia.openHandles, std::vector<MixerHandle>{0x101});
  EXPECT_TRUE(f.toolkit.messages().empty());
}

TEST(MixerPanel, AKindWithoutDevicesLeavesBothListsEmptyAndSaysNothing) {
  PanelFixture f;
  f.fake.multimedia.devices[device_kind::kMixer] = {"Mixer"};
  f.fake.multimedia.mixers.push_back({destination(line("Speakers", 4, 2), 0)});
  f.cboDevMode().setSelectedIndex(4);
  // Makes sure there are rows to clear, or the zero count below would prove nothing.
  ASSERT_GT(f.ListM().count(), 0);
  f.cboDevMode().setSelectedIndex(3);  // "MidiOut": none here
  EXPECT_EQ(f.cboDev().count(), 0);
  EXPECT_EQ(f.ListM().count(), 0);
  // Switching to an empty kind also closes the mixer opened for the previous one.
  EXPECT_TRUE(f.fake.multimedia.openHandles.empty());
  EXPECT_TRUE(f.toolkit.messages().empty());
}

// The MIDI devices have no entry in mixerOfDevice, so opening either of them fails.
TEST(MixerPanel, ADeviceWithoutMixerShowsTheWarningOncePerChoice) {
  PanelFixture f;
  f.fake.multimedia.devices[device_kind::kMidiIn] = {"Keys", "Pads"};
  f.cboDevMode().setSelectedIndex(2);  // "MidiIn"
  // Added after the first failure, to show that a second failed open leaves the rows in the list
  // alone.
  f.ListM().addItem("kept");
  f.cboDev().setSelectedIndex(1);
  // One warning comes from the first device being selected along with the kind, the other from
  // choosing the second device.
  ASSERT_EQ(f.toolkit.messages().size(), 2u);
  const MessageBoxRequest& m = f.toolkit.messages()[1];
  EXPECT_EQ(m.text, "Couldn't open the device!");
  EXPECT_EQ(m.icon, MessageIcon::Exclamation);
  EXPECT_EQ(m.title, Settings{}.applicationTitle);
  EXPECT_EQ(f.ListM().item(0), "kept");
}

TEST(MixerPanel, TheReportCarriesTheFirstMixersListing) {
  PanelFixture f;
  f.fake.multimedia.devices[device_kind::kMixer] = {"PulseAudio", "Card"};
  f.fake.multimedia.mixers.push_back(
      {destination(line("Master", 4, 2, {volume({65535, 32768}), mute(false)}), 0)});
  f.fake.multimedia.mixers.push_back({destination(line("Card line", 4, 2), 0)});
  // Starts on a kind other than the mixers, so that the click itself has to move the selection to
  // index 4.
  f.cboDevMode().setSelectedIndex(1);
  f.toolkit.textBox("txtName").setText("Jane");
  f.toolkit.textBox("txtProblem").setText("No sound");
  f.toolkit.button("cmdCreate").click();
  EXPECT_EQ(f.cboDevMode().selectedIndex(), 4);
  EXPECT_EQ(f.cboDev().item(0), "PulseAudio");
  ASSERT_EQ(f.fake.files.written.size(), 1u);
  const std::string& report = f.fake.files.written.begin()->second;
  // Matching from one heading to the next proves that nothing else is in the section, such as the
  // second mixer's "Card line".
  EXPECT_NE(report.find("\r\n\r\n\r\n***** Sound Card Mixer Settings ******\r\n\r\n\r\n"
                        "Destination: Master (Typ: 4)\r\n  Volume: 100\r\n  Muted: False\r\n"
                        "  Channels: 2\r\n\r\n\r\n\r\n\r\n***** Computer Profile"),
            std::string::npos);
  // The mixer listed for the report stays open afterwards, as after a choice by hand.
  EXPECT_EQ(f.fake.multimedia.openHandles, std::vector<MixerHandle>{0x100});
}

}  // namespace
}  // namespace profiler
