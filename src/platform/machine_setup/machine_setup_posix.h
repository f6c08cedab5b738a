#pragma once

#include "platform/linux/file_root.h"
#include "platform/machine_setup/machine_setup.h"

namespace profiler {

/// The processor from proc/cpuinfo and the default printer from libcups (on a copied tree from
/// etc/cups/lpoptions and the environment), below `root`; the taskbar's programs from the X11
/// session, on the live system only. Linux has no DirectX.
class PosixMachineSetup final : public MachineSetup {
 public:
  explicit PosixMachineSetup(FileRoot root = {}) : root_(std::move(root)) {}
  Expected<std::string> processorName() override;
  Expected<std::string> defaultPrinter() override;
  Expected<std::uint64_t> runningProgramCount() override;
  Expected<std::string> directXVersion() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
