#pragma once

#include "platform/machine_setup/machine_setup.h"

namespace profiler {

/// Each fact from the registry value Windows keeps it in (see win32/reg_edit.h).
class Win32MachineSetup final : public MachineSetup {
 public:
  Expected<std::string> processorName() override;
  Expected<std::string> defaultPrinter() override;
  Expected<std::uint64_t> runningProgramCount() override;
  Expected<std::string> directXVersion() override;
};

}  // namespace profiler
