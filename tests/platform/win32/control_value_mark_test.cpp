#include "platform/win32/control_value_mark.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace profiler::win32 {
namespace {

// Control types (mmsystem.h) of each kind of units.
constexpr std::uint32_t kVolume = 0x50030001;   // unsigned
constexpr std::uint32_t kMute = 0x20010002;     // Boolean
constexpr std::uint32_t kMux = 0x70010001;      // Boolean, one value per item
constexpr std::uint32_t kPan = 0x40020001;      // signed
constexpr std::uint32_t kPeak = 0x10020001;     // signed
constexpr std::uint32_t kPercent = 0x30050000;  // percent (unsigned)
constexpr std::uint32_t kDecibels = 0x30040000;
constexpr std::uint32_t kCustom = 0x00000000;

TEST(ControlValueMark, LiesOutsideEveryControlsBoundsOrIsNone) {
  struct Case {
    std::string name;
    std::uint32_t type, minimum, maximum;
    std::optional<std::uint32_t> mark;
  };
  const Case cases[] = {
      {"volume 0..65535", kVolume, 0, 65535, 0x7FFFFFFF},
      {"mute", kMute, 0, 1, 0x7FFFFFFF},
      {"a mute whose bounds were left 0", kMute, 0, 0, 0x7FFFFFFF},
      {"selector items", kMux, 0, 1, 0x7FFFFFFF},
      {"pan -32768..32767", kPan, 0xFFFF8000, 0x7FFF, 0x7FFFFFFF},
      {"signed up to the largest value", kPeak, 0xFFFF8000, 0x7FFFFFFF, 0x80000000},
      {"signed over every value", kPeak, 0x80000000, 0x7FFFFFFF, std::nullopt},
      {"unsigned up to the largest value", kVolume, 0, 0xFFFFFFFF, std::nullopt},
      {"unsigned above 0x7FFFFFFF", kVolume, 0x70000000, 0xFFFFFFFF, 0x00000000},
      {"unsigned from 0 past the sign bit", kVolume, 0, 0x80000000, 0xFFFFFFFF},
      {"percent", kPercent, 0, 1000, 0x7FFFFFFF},
      {"decibels are signed", kDecibels, 0xFFFFFC18, 0, 0x7FFFFFFF},
      {"bounds the wrong way round hold nothing", kVolume, 65535, 0, 0x7FFFFFFF},
      {"custom values have no bounds", kCustom, 0, 65535, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bounds = controlBounds(c.type, c.minimum, c.maximum);
    std::optional<std::uint32_t> mark = bounds ? unwrittenMark(*bounds) : std::nullopt;
    EXPECT_EQ(mark, c.mark);
    if (bounds && mark) {
      EXPECT_FALSE(bounds->holds(*mark)) << "the mark is a value the control may hold";
    }
  }
}

TEST(ControlValueMark, BoundsHoldTheValuesTheControlGives) {
  struct Case {
    std::string name;
    std::uint32_t type, minimum, maximum, value;
    bool held;
  };
  const Case cases[] = {
      {"full volume", kVolume, 0, 65535, 65535, true},
      {"volume 0", kVolume, 0, 65535, 0, true},
      {"over the volume's top", kVolume, 0, 65535, 65536, false},
      {"an unsigned top past the sign bit", kVolume, 0, 0xFFFFFFFF, 0xFFFFFFFE, true},
      {"pan fully left", kPan, 0xFFFF8000, 0x7FFF, 0xFFFF8000, true},
      {"pan past the left", kPan, 0xFFFF8000, 0x7FFF, 0xFFFF7FFF, false},
      {"mute on", kMute, 0, 1, 1, true},
      {"a true written as -1", kMute, 0, 1, 0xFFFFFFFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bounds = controlBounds(c.type, c.minimum, c.maximum);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->holds(c.value), c.held);
  }
}

}  // namespace
}  // namespace profiler::win32
