#pragma once

#include <cstdint>

#include "platform/display/display.h"

namespace profiler {

/// The X display named by DISPLAY, whatever toolkit (if any) the run has: the primary output's
/// current mode from XRandR (width, height, refresh) and the screen's default depth. libX11 and
/// libXrandr are loaded only when asked, so a run without a display never loads them. Without
/// XRandR the screen's size stands for the mode and the refresh rate is unknown (0).
class PosixDisplay final : public Display {
 public:
  Expected<DisplayMode> currentMode() override;
};

/// A mode line's refresh rate in whole hertz, rounded to nearest: the pixel clock over the pixels
/// of one frame; a double-scanned mode draws each line twice, an interlaced one half the lines
/// per field. 0 when the timings are missing.
std::uint32_t refreshRateOf(std::uint64_t dotClock, std::uint32_t hTotal, std::uint32_t vTotal,
                            bool doubleScan, bool interlace);

}  // namespace profiler
