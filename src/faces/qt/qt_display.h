#pragma once
// The display service of the window face: the primary screen as Qt sees it.

#include "platform/display/display.h"

namespace profiler {

class QtDisplay final : public Display {
 public:
  /// Fails without a screen, and on Qt's offscreen and minimal platforms, whose screens are made
  /// up.
  Expected<DisplayMode> currentMode() override;
};

}  // namespace profiler
