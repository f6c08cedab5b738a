/*
 * Checks the refresh rate worked out from mode timings, and the kind of error given when no X
 * display can be reached.
 */
#include "platform/display/display_posix.h"

#include <gtest/gtest.h>

#include "support/scoped_environment.h"

namespace profiler {
namespace {

TEST(RefreshRateOf, IsThePixelClockOverTheFrameRoundedToNearest) {
  struct Case {
    const char* name;
    std::uint64_t dotClock;
    std::uint32_t hTotal, vTotal;
    bool doubleScan, interlace;
    std::uint32_t expected;
  };
  // The first row is 65,000,000 / (1344 * 806) = 60.004. The second is 59.94, which truncation
  // would turn into 59. Double scan halves the result (120.1 to 60), and interlace doubles it (30
  // frames to 60 fields). A zero total yields 0 instead of a division by zero.
  const Case cases[] = {
      {"VESA 1024x768 at 60", 65'000'000, 1344, 806, false, false, 60},
      {"1080p at 59.94 rounds up", 148'351'648, 2200, 1125, false, false, 60},
      {"75 Hz", 78'750'000, 1312, 800, false, false, 75},
      {"a double-scanned 320x200 draws each line twice", 12'588'000, 400, 262, true, false, 60},
      {"interlaced 1080i counts fields", 74'250'000, 2200, 1125, false, true, 60},
      {"no timings (a virtual server)", 0, 0, 0, false, false, 0},
      {"a clock without a frame", 65'000'000, 0, 806, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refreshRateOf(c.dotClock, c.hTotal, c.vTotal, c.doubleScan, c.interlace), c.expected);
  }
}

TEST(PosixDisplay, WithoutADisplayTheModeFailsWithTheReason) {
  struct Case {
    const char* name;
    std::optional<std::string> display;
    ErrorKind kind;
  };
  // An empty DISPLAY counts as unset. Only a named display that does not answer is NotFound.
  const Case cases[] = {
      {"DISPLAY not set", std::nullopt, ErrorKind::NotSupported},
      {"DISPLAY empty", "", ErrorKind::NotSupported},
      // A display number no server on this machine uses; the socket is never there.
      {"no server at the display", ":32749", ErrorKind::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the display object exists, so the value holds whether it is read on construction
    // or in currentMode().
    test::ScopedEnvironmentVariable display("DISPLAY", c.display);
    PosixDisplay screen;
    Expected<DisplayMode> mode = screen.currentMode();
    ASSERT_FALSE(mode.ok());
    EXPECT_EQ(mode.error().kind, c.kind);
  }
}

}  // namespace
}  // namespace profiler
