#pragma once
// The primary display's mode.

#include <cstdint>

#include "common/expected.h"

namespace profiler {

struct DisplayMode {
  std::uint32_t width = 0;  ///< pixels
  std::uint32_t height = 0;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t refreshHz = 0;  ///< 0 or 1: the hardware's default rate
};

class Display {
 public:
  virtual ~Display() = default;
  /// The mode stored for the primary display (on Linux: the current one); fails when there is
  /// no display to ask.
  virtual Expected<DisplayMode> currentMode() = 0;
};

}  // namespace profiler
