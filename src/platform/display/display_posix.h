#pragma once

#include "platform/display/display.h"

namespace profiler {

/// The display of a run without a window: there is no screen to evaluate. The window face
/// installs its toolkit's display service in its place.
class HeadlessDisplay final : public Display {
 public:
  Expected<DisplayMode> currentMode() override;
};

}  // namespace profiler
