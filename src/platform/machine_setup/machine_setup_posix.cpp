/*
 * Each query turns a missing reading into a failure that carries a reason, and root_.liveSystem()
 * decides how the printer is looked up and whether the taskbar is counted at all.
 */
#include "platform/machine_setup/machine_setup_posix.h"

#include <cstdlib>
#include <optional>

#include "platform/linux/default_printer.h"
#include "platform/linux/linux_text.h"
#include "platform/linux/taskbar_programs.h"

namespace profiler {
namespace {

// A variable set to nothing gives an empty string, an unset one nullopt; the copy outlives later
// changes to the environment.
std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

Expected<std::string> PosixMachineSetup::processorName() {
  Expected<std::string> cpuinfo = root_.read("proc/cpuinfo");
  if (!cpuinfo) return cpuinfo.error();
  std::string name = cpuinfoProcessorName(*cpuinfo);
  if (name.empty()) return failure(ErrorKind::NotFound, "proc/cpuinfo names no processor");
  return name;
}

Expected<std::string> PosixMachineSetup::defaultPrinter() {
  // Without the profiler:: qualifier the name would find this member, which takes no arguments.
  std::optional<std::string> printer = root_.liveSystem()
                                           ? profiler::defaultPrinter(processEnvironment, root_)
                                           : defaultPrinterByHand(processEnvironment, root_);
  if (!printer) return failure(ErrorKind::NotFound, "no default printer is set");
  return *printer;
}

Expected<std::uint64_t> PosixMachineSetup::runningProgramCount() {
  // The session belongs to the running machine, so its count would not describe a copied tree.
  if (!root_.liveSystem()) {
    return failure(ErrorKind::NotSupported, "taskbar programs are counted on the live system only");
  }
  std::optional<std::uint64_t> count = countTaskbarPrograms();
  // Tests for presence, not value: a count of 0 is returned as a success.
  if (!count) return failure(ErrorKind::NotFound, "no X11 session whose taskbar could be read");
  return *count;
}

Expected<std::string> PosixMachineSetup::directXVersion() {
  return failure(ErrorKind::NotSupported, "Linux has no DirectX");
}

}  // namespace profiler
