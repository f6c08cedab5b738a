/*
 * Builds sound cards by hand as lists of ALSA elements, hands them to MixerModel and compares the
 * destination lines, source lines and controls it derives, then the values it reads and writes.
 * The tests open no sound device: the model reaches element values through ElementValues, and
 * FakeValues answers from maps that a test fills first and inspects afterwards. An element is
 * addressed by its position in the card's list, so the order in hdaCard() and ac97Card() fixes the
 * numbers used as keys. A test finds a control with lineControl() and passes its id on to values()
 * or setValues().
 */
#include "platform/linux/alsa_mixer_model.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace profiler::alsa {
namespace {

// The default range 0..31 serves tests that look at the shape of the lines; a test of scaling sets
// its own limits.
ElementSide sideWith(bool volume, bool switchControl, std::vector<int> channels, long min = 0,
                     long max = 31) {
  ElementSide s;
  s.volume = volume;
  s.switchControl = switchControl;
  s.channels = std::move(channels);
  s.minimum = min;
  s.maximum = max;
  return s;
}

Element playbackElement(std::string name, bool volume, bool sw, std::vector<int> channels) {
  Element e;
  e.name = std::move(name);
  e.playback = sideWith(volume, sw, std::move(channels));
  return e;
}

Element captureElement(std::string name, bool volume, bool sw, std::vector<int> channels,
                       bool exclusive = false) {
  Element e;
  e.name = std::move(name);
  e.capture = sideWith(volume, sw, std::move(channels));
  e.capture.switchExclusive = exclusive;
  return e;
}

/// Element values in maps, keyed by element, direction and ALSA channel.
class FakeValues final : public ElementValues {
 public:
  using Key = std::tuple<std::size_t, Direction, int>;
  // A key that no test stored reads as std::nullopt, which is how an unreadable element is staged.
  std::optional<long> volume(std::size_t e, Direction d, int ch) override {
    auto it = volumes.find({e, d, ch});
    if (it == volumes.end()) return std::nullopt;
    return it->second;
  }
  bool setVolume(std::size_t e, Direction d, int ch, long v) override {
    volumes[{e, d, ch}] = v;
    return true;
  }
  std::optional<bool> switchOn(std::size_t e, Direction d, int ch) override {
    auto it = switches.find({e, d, ch});
    if (it == switches.end()) return std::nullopt;
    return it->second;
  }
  // Changes only the channels already stored for this element and direction, and leaves other
  // elements alone even when their switches are exclusive. The model therefore has to switch the
  // others off itself for a later read to show one input on.
  bool setSwitchAll(std::size_t e, Direction d, bool on) override {
    switchLog.push_back({e, on});
    for (auto& [key, value] : switches) {
      if (std::get<0>(key) == e && std::get<1>(key) == d) value = on;
    }
    return true;
  }
  std::optional<unsigned> enumItem(std::size_t e) override {
    auto it = items.find(e);
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  bool setEnumItem(std::size_t e, unsigned item) override {
    items[e] = item;
    return true;
  }
  std::map<Key, long> volumes;
  std::map<Key, bool> switches;
  std::map<std::size_t, unsigned> items;
  // Keeps the order of the setSwitchAll() calls, which the map of switches alone can't show. The
  // direction isn't recorded.
  std::vector<std::pair<std::size_t, bool>> switchLog;
};

// What a test expects of one line. `controls` is a count: a line with volume and mute has 2, one
// with volume alone has 1.
struct LineShape {
  std::string name;
  std::uint32_t type;
  std::uint32_t channels;
  std::uint32_t controls;
};

// Checks one destination with its complete list of sources, in order. A failed ASSERT leaves this
// helper but not the test that called it, so later checks still run.
void expectLines(const MixerModel& model, std::uint32_t d, const LineShape& destination,
                 const std::vector<LineShape>& sources) {
  SCOPED_TRACE("destination " + std::to_string(d));
  auto line = model.destinationLine(d);
  ASSERT_TRUE(line.ok());
  EXPECT_EQ(line->name, destination.name);
  EXPECT_EQ(line->componentType, destination.type);
  EXPECT_EQ(line->channels, destination.channels);
  EXPECT_EQ(line->controls, destination.controls);
  EXPECT_EQ(line->connections, sources.size());
  for (std::uint32_t s = 0; s < sources.size(); ++s) {
    SCOPED_TRACE("source " + std::to_string(s));
    auto src = model.sourceLine(d, s);
    ASSERT_TRUE(src.ok());
    EXPECT_EQ(src->name, sources[s].name);
    EXPECT_EQ(src->componentType, sources[s].type);
    EXPECT_EQ(src->channels, sources[s].channels);
    EXPECT_EQ(src->controls, sources[s].controls);
  }
  // The index just past the last source must fail, or the model could offer a source that the list
  // doesn't name.
  EXPECT_FALSE(model.sourceLine(d, static_cast<std::uint32_t>(sources.size())).ok());
}

// Finds the control by line and type, then reads it: one value per channel for a volume, one per
// item for a selector. EXPECT is used because the fatal ASSERT macros need a function that returns
// void; a failure is recorded and an empty vector goes back.
std::vector<std::int32_t> read(const MixerModel& model, ElementValues& values, std::uint32_t lineId,
                               std::uint32_t type, std::uint32_t channels) {
  auto control = model.lineControl(lineId, type);
  EXPECT_TRUE(control.ok());
  if (!control) return {};
  // The control's own multipleItems goes into the request, so the same helper serves plain
  // controls and selectors.
  auto v = model.values(values, {control->controlId, channels, control->multipleItems});
  EXPECT_TRUE(v.ok());
  return v ? *v : std::vector<std::int32_t>{};
}

// An HDA codec: mono Master, Headphone, PCM, Capture, a "Mic Boost" common volume and the
// "Input Source" enum that alsa-lib marks as capture enum.
std::vector<Element> hdaCard() {
  Element boost;
  boost.name = "Mic Boost";
  boost.playback = sideWith(true, false, {0, 1}, 0, 3);
  // With a common volume the same setting serves both directions, so the capture side below is a
  // copy of the playback side.
  boost.playback.commonVolume = true;
  boost.capture = boost.playback;
  Element source;
  source.name = "Input Source";
  source.enumerated = true;
  source.enumCapture = true;
  source.enumItems = {"Front Mic", "Rear Mic", "Line"};
  source.playback.channels = {0};
  return {playbackElement("Master", true, true, {0}),
          playbackElement("Headphone", true, true, {0, 1}),
          playbackElement("PCM", true, false, {0, 1}),
          captureElement("Capture", true, true, {0, 1}),
          boost,
          source};
}

TEST(AlsaMixerModel, HdaCardGivesSpeakersWithSourcesAndRecordingWithTheEnumAsMultiplexer) {
  MixerModel model(hdaCard());
  // "Mic Boost" has a volume in both directions, yet it must turn up neither as a source of
  // "Master" nor as one of "Capture".
  ASSERT_EQ(model.destinations().size(), 2u);
  expectLines(model, 0, {"Master", 4, 1, 2}, {{"Headphone", 0x1000, 2, 2}, {"PCM", 0x1008, 2, 1}});
  // Each item of the enum becomes a mono source without controls of its own, and the selector is
  // the third control of "Capture" beside volume and mute.
  expectLines(model, 1, {"Capture", 7, 2, 3},
              {{"Front Mic", 0x1003, 1, 0}, {"Rear Mic", 0x1003, 1, 0}, {"Line", 0x1002, 1, 0}});

  FakeValues values;
  values.items[5] = 0;  // "Front Mic", source 0, is item 2
  auto mux = model.lineControl(1, control_type::kMux);
  ASSERT_TRUE(mux.ok());
  EXPECT_EQ(mux->controlType, control_type::kMux);
  EXPECT_EQ(mux->multipleItems, 3u);
  EXPECT_EQ(read(model, values, 1, control_type::kMux, 1), (std::vector<std::int32_t>{0, 0, 1}));
  // Selecting item 0 chooses the last source, "Line".
  ASSERT_TRUE(model.setValues(values, {mux->controlId, 1, 3}, {1, 0, 0}).ok());
  // Items run against the order of the sources: item 0 of 3 is source 3 - 1 - 0 = 2, and that is
  // the enum item stored.
  EXPECT_EQ(values.items[5], 2u);

  // A source line of the enum has no volume or mute.
  EXPECT_FALSE(model.lineControl((1u << 16) | 1, control_type::kVolume).ok());
  // A source's line id carries the source in its high word and the destination in its low one: (1
  // << 16) | 1 is source 1 of destination 1, "Rear Mic".
  EXPECT_FALSE(model.lineControl((1u << 16) | 1, control_type::kMute).ok());
}

// An AC97 codec: alsa-lib splits its "Capture Source" enum into per-input capture switches, one
// of which is on at a time.
std::vector<Element> ac97Card() {
  // An input with volume and mute for playback and only an exclusive switch for capture.
  // `channels` is copied into the playback side because the capture side needs it again.
  auto both = [](std::string name, std::vector<int> channels) {
    Element e = playbackElement(std::move(name), true, true, channels);
    e.capture = sideWith(false, true, channels);
    e.capture.switchExclusive = true;
    return e;
  };
  // By position "Mic" is element 2, "Line" 3 and "CD" 4, the numbers used as keys in the test
  // below.
  return {playbackElement("Master", true, true, {0, 1}),
          playbackElement("PCM", true, true, {0, 1}),
          both("Mic", {0}),
          both("Line", {0, 1}),
          both("CD", {0, 1}),
          captureElement("Capture", true, true, {0, 1})};
}

TEST(AlsaMixerModel, Ac97CardSelectsThroughTheExclusiveCaptureSwitchesInReverse) {
  MixerModel model(ac97Card());
  ASSERT_EQ(model.destinations().size(), 2u);
  // "Mic", "Line" and "CD" are sources of both destinations. Here they bring their playback volume
  // and mute, hence 2 controls each.
  expectLines(
      model, 0, {"Master", 4, 2, 2},
      {{"PCM", 0x1008, 2, 2}, {"Mic", 0x1003, 1, 2}, {"Line", 0x1002, 2, 2}, {"CD", 0x1005, 2, 2}});
  // The inputs' switches are the selector: no mute on them, and no capture volume either.
  expectLines(model, 1, {"Capture", 7, 2, 3},
              {{"Mic", 0x1003, 1, 0}, {"Line", 0x1002, 2, 0}, {"CD", 0x1005, 2, 0}});

  FakeValues values;
  // Stores both channels for every input, mono "Mic" included, because setSwitchAll() changes
  // stored keys only.
  for (std::size_t e : {2u, 3u, 4u}) {
    for (int ch : {0, 1}) values.switches[{e, Direction::Capture, ch}] = e == 3;  // Line on
  }
  EXPECT_EQ(read(model, values, 1, control_type::kMux, 1), (std::vector<std::int32_t>{0, 1, 0}));
  auto mux = model.lineControl(1, control_type::kMux);
  ASSERT_TRUE(mux.ok());
  // Item 0 is "CD": it goes on first, then the others off.
  ASSERT_TRUE(model.setValues(values, {mux->controlId, 1, 3}, {1, 0, 0}).ok());
  // One call per input: a single switch on and two off.
  ASSERT_EQ(values.switchLog.size(), 3u);
  // Turning the new input on before the others go off means that at no point is every input off.
  EXPECT_EQ(values.switchLog[0], (std::pair<std::size_t, bool>{4, true}));
  // FakeValues doesn't enforce exclusivity, so this reading holds only if the model switched
  // "Line" off.
  EXPECT_EQ(read(model, values, 1, control_type::kMux, 1), (std::vector<std::int32_t>{1, 0, 0}));
}

TEST(AlsaMixerModel, CaptureOnlyCardHasOneRecordingDestination) {
  std::vector<Element> card = {captureElement("Mic", true, true, {0}),
                               captureElement("Capture", true, true, {0, 1}),
                               captureElement("Line", true, true, {0, 1})};
  MixerModel model(card);
  ASSERT_EQ(model.destinations().size(), 1u);
  // "Capture" becomes the destination although "Mic" stands before it in the list. The inputs keep
  // their capture volume as their one control, while their switches serve the selector.
  expectLines(model, 0, {"Capture", 7, 2, 3}, {{"Mic", 0x1003, 1, 1}, {"Line", 0x1002, 2, 1}});
  auto selector = model.lineControl(0, control_type::kMux);
  ASSERT_TRUE(selector.ok());
  // Asking for kMux also finds a mixer, so a caller has to look at controlType to learn whether
  // several inputs may be on together.
  EXPECT_EQ(selector->controlType, control_type::kMixer);  // switches that are not exclusive
  EXPECT_FALSE(model.destinationLine(1).ok());
}

TEST(AlsaMixerModel, SkipsInactiveAndEmptyElementsAndNamesIndexedOnes) {
  Element inactive = playbackElement("Surround", true, true, {0, 1});
  inactive.active = false;
  Element second = playbackElement("PCM", true, false, {0, 1});
  // Two elements may share a name and differ by index; the index goes into the line's name so they
  // can be told apart.
  second.index = 1;
  MixerModel model({playbackElement("PCM", true, false, {0, 1}), inactive, second});
  ASSERT_EQ(model.destinations().size(), 1u);
  // Without "Master" the first playback element is the destination.
  expectLines(model, 0, {"PCM", 4, 2, 1}, {{"PCM 1", 0x1008, 2, 1}});
  EXPECT_TRUE(MixerModel({}).destinations().empty());
}

TEST(AlsaMixerModel, ScalesVolumesAndInvertsSwitches) {
  struct Case {
    long raw, minimum, maximum;
    std::int32_t winmm;
  };
  // Volumes map linearly onto 0..65535 and round to the nearest step. 44 of 87 is 33144.1, so
  // 33144; on the way back 33144 * 87 / 65535 is 43.9998, which gives 44 only by rounding, as
  // cutting it off would give 43. Halfway through -6400..0 is 32767.5, which rounds up to 32768.
  const Case cases[] = {
      {0, 0, 87, 0},
      {87, 0, 87, 65535},
      {44, 0, 87, 33144},
      {-6400, -6400, 0, 0},
      {0, -6400, 0, 65535},
      {-3200, -6400, 0, 32768},
      {65536, 0, 65536, 65535},
      {200, 0, 87, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.raw) + " in " + std::to_string(c.minimum) + ".." +
                 std::to_string(c.maximum));
    EXPECT_EQ(toWinmmVolume(c.raw, c.minimum, c.maximum), c.winmm);
    // A raw value above the maximum is held at 65535, so 200 in 0..87 comes back as 87 and can't
    // make the round trip.
    if (c.raw <= c.maximum) {
      EXPECT_EQ(toRawVolume(c.winmm, c.minimum, c.maximum), c.raw);
    }
  }
  // A step of 100 in a range of 6400 is about 1024 on the wider scale, so neighbouring steps must
  // never fall together.
  for (long raw = -6400; raw < 0; raw += 100) {
    EXPECT_LT(toWinmmVolume(raw, -6400, 0), toWinmmVolume(raw + 100, -6400, 0));
  }

  Element master = playbackElement("Master", true, true, {0, 1});
  master.playback.minimum = -6400;
  master.playback.maximum = 0;
  MixerModel model({master});
  FakeValues values;
  values.volumes[{0, Direction::Playback, 0}] = -6400;
  values.volumes[{0, Direction::Playback, 1}] = 0;
  EXPECT_EQ(read(model, values, 0, control_type::kVolume, 2),
            (std::vector<std::int32_t>{0, 65535}));
  auto volume = model.lineControl(0, control_type::kVolume);
  // One value per channel: 32768 lands on -3200, and 70000 is held at 65535 first, which is the
  // maximum, 0.
  ASSERT_TRUE(model.setValues(values, {volume->controlId, 2, 0}, {32768, 70000}).ok());
  EXPECT_EQ((values.volumes[{0, Direction::Playback, 0}]), -3200);
  EXPECT_EQ((values.volumes[{0, Direction::Playback, 1}]), 0);

  struct MuteCase {
    bool left, right;
    std::int32_t muted;
  };
  // A line counts as muted only when all its channels are switched off; one channel still on, as
  // in the second case, reads as 0.
  for (const MuteCase& c :
       {MuteCase{true, true, 0}, MuteCase{false, true, 0}, MuteCase{false, false, 1}}) {
    values.switches[{0, Direction::Playback, 0}] = c.left;
    values.switches[{0, Direction::Playback, 1}] = c.right;
    EXPECT_EQ(read(model, values, 0, control_type::kMute, 1), std::vector<std::int32_t>{c.muted});
  }
  auto mute = model.lineControl(0, control_type::kMute);
  ASSERT_TRUE(model.setValues(values, {mute->controlId, 1, 0}, {1}).ok());
  // Mute 1 means the ALSA switch goes off, so the logged value is the opposite of the one set.
  EXPECT_EQ(values.switchLog.back(), (std::pair<std::size_t, bool>{0, false}));

  // An unreadable element is a failed read, not a value.
  FakeValues empty;
  // `empty` holds no keys, so each lookup gives std::nullopt and the whole read must fail.
  EXPECT_FALSE(model.values(empty, {volume->controlId, 2, 0}).ok());
  EXPECT_FALSE(model.values(empty, {mute->controlId, 1, 0}).ok());
}

TEST(AlsaMixerModel, NamesSourceComponentTypes) {
  struct Case {
    const char* name;
    std::uint32_t type;
  };
  // 0x1000 is also the answer for names that match nothing, such as "Surround" or the empty name.
  // "Headphone" has to get it too, although "phone" is part of the word and "Phone" alone gives
  // 0x1006.
  const Case cases[] = {
      {"PCM", 0x1008},        {"Wave", 0x1008},     {"Synth", 0x1004},     {"MIDI", 0x1004},
      {"CD", 0x1005},         {"Mic", 0x1003},      {"Front Mic", 0x1003}, {"Line", 0x1002},
      {"Aux", 0x1009},        {"Phone", 0x1006},    {"Headphone", 0x1000}, {"PC Speaker", 0x1007},
      {"Beep", 0x1007},       {"IEC958", 0x1001},   {"S/PDIF", 0x1001},    {"Video", 0x100A},
      {"Analog Mix", 0x100A}, {"Surround", 0x1000}, {"", 0x1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sourceComponentType(c.name), c.type);
  }
}

}  // namespace
}  // namespace profiler::alsa
