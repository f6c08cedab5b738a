// The Linux services that answer from files, all rooted at one folder (a fixture tree).
#pragma once

#include <memory>
#include <string>

#include "platform/default_printer/default_printer_posix.h"
#include "platform/firmware/firmware_posix.h"
#include "platform/memory_and_os_version/memory_and_os_version_posix.h"
#include "platform/processor/processor_posix.h"
#include "platform/taskbar/taskbar_posix.h"

namespace profiler::test {

/// Each service reads below the same root; none asks the running system for more than it must
/// (the printer leaves out libcups, the taskbar the X11 session).
struct RootedLinuxServices {
  std::unique_ptr<Processor> processor;
  std::unique_ptr<DefaultPrinter> printer;
  std::unique_ptr<Taskbar> taskbar;
  std::unique_ptr<MemoryAndOsVersion> memoryAndOs;
  std::unique_ptr<Firmware> firmware;
};

/// The one place that builds them: a change of the services' constructors is made here.
inline RootedLinuxServices rootedLinuxServices(const std::string& root) {
  const FileRoot tree = FileRoot::fixture(root);
  return {std::make_unique<PosixProcessor>(tree), std::make_unique<PosixDefaultPrinter>(tree),
          std::make_unique<PosixTaskbar>(tree), std::make_unique<PosixMemoryAndOsVersion>(tree),
          std::make_unique<PosixFirmware>(tree)};
}

}  // namespace profiler::test
