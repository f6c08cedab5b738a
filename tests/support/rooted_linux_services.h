// The Linux services that answer from files, all rooted at one folder (a fixture tree).
#pragma once

#include <memory>
#include <string>

#include "platform/firmware/firmware_posix.h"
#include "platform/machine_setup/machine_setup_posix.h"
#include "platform/memory_and_os_version/memory_and_os_version_posix.h"

namespace profiler::test {

/// Each service reads below the same root; none asks the running system for more than it must
/// (the machine setup leaves out libcups and the X11 session).
struct RootedLinuxServices {
  std::unique_ptr<MachineSetup> setup;
  std::unique_ptr<MemoryAndOsVersion> memoryAndOs;
  std::unique_ptr<Firmware> firmware;
};

/// The one place that builds them: a change of the services' constructors is made here.
inline RootedLinuxServices rootedLinuxServices(const std::string& root) {
  const FileRoot tree = FileRoot::fixture(root);
  return {std::make_unique<PosixMachineSetup>(tree),
          std::make_unique<PosixMemoryAndOsVersion>(tree), std::make_unique<PosixFirmware>(tree)};
}

}  // namespace profiler::test
