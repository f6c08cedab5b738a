#pragma once
// What the machine and the user's session are set up with: the processor's name, the default
// printer, how many programs the desktop runs, the installed DirectX's version. Windows keeps
// them in its registry; Linux answers each from its own source.

#include <cstdint>
#include <string>

#include "common/expected.h"

namespace profiler {

class MachineSetup {
 public:
  virtual ~MachineSetup() = default;
  /// The first processor's name as its maker writes it ("Intel(R) Xeon(R) Processor").
  virtual Expected<std::string> processorName() = 0;
  /// The user's default printer: "name,driver,port" on Windows, the queue's name on Linux.
  virtual Expected<std::string> defaultPrinter() = 0;
  /// How many programs the user's desktop session shows on its taskbar.
  virtual Expected<std::uint64_t> runningProgramCount() = 0;
  /// The installed DirectX's version text ("4.09.00.0904") as it is kept, NULs and all; not
  /// supported where there is no DirectX.
  virtual Expected<std::string> directXVersion() = 0;
};

}  // namespace profiler
