#pragma once

#include "platform/firmware/firmware.h"

namespace profiler {

/// The instances of WMI's Win32_BIOS class (see win32/wmi_instances.h).
class Win32Firmware final : public Firmware {
 public:
  Expected<std::vector<BiosFacts>> bioses() override;
};

}  // namespace profiler
