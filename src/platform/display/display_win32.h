#pragma once

#include "platform/display/display.h"

namespace profiler {

/// EnumDisplaySettingsA with ENUM_REGISTRY_SETTINGS for the primary display.
class Win32Display final : public Display {
 public:
  Expected<DisplayMode> currentMode() override;
};

}  // namespace profiler
