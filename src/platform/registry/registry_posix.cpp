#include "platform/registry/registry_posix.h"

#include <cstdlib>

#include "common/ascii_case.h"
#include "platform/linux/default_printer.h"
#include "platform/linux/linux_text.h"
#include "platform/linux/read_file.h"
#include "platform/linux/taskbar_programs.h"

namespace profiler {
namespace {

// Registry key and value names compare without case.
bool samePath(std::string_view a, std::string_view b) { return equalsIgnoringAsciiCase(a, b); }

std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<RegistryData> PosixRegistry::read(std::string_view fullPath) {
  std::string base = root_;
  if (base.empty() || base.back() != '/') base.push_back('/');

  if (samePath(fullPath,
               "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0\\"
               "Processornamestring")) {
    Expected<std::string> cpuinfo = readWholeFile(base + "proc/cpuinfo");
    if (!cpuinfo) return std::nullopt;
    std::string name = cpuinfoProcessorName(*cpuinfo);
    if (name.empty()) return std::nullopt;
    return RegistryData(name);
  }
  if (samePath(fullPath, "HKEY_CURRENT_USER\\Printers\\DeviceOld")) {
    std::optional<std::string> printer = liveSystem_
                                             ? defaultPrinter(processEnvironment, root_)
                                             : defaultPrinterByHand(processEnvironment, root_);
    if (!printer) return std::nullopt;
    return RegistryData(*printer);
  }
  if (samePath(fullPath, "HKEY_CURRENT_USER\\SessionInformation\\ProgramCount")) {
    if (!liveSystem_) return std::nullopt;
    std::optional<std::uint64_t> count = countTaskbarPrograms();
    if (!count) return std::nullopt;
    return RegistryData(*count);
  }
  return std::nullopt;
}

}  // namespace profiler
