/*
 * Answers three registry paths from Linux sources and turns down all others as not supported. Each
 * read goes to its source afresh, with files reached through root_; the result is text for the
 * processor and printer, a number for the program count.
 */
#include "platform/registry/registry_posix.h"

#include <cstdlib>

#include "common/ascii_case.h"
#include "platform/linux/default_printer.h"
#include "platform/linux/linux_text.h"
#include "platform/linux/taskbar_programs.h"

namespace profiler {
namespace {

// Registry key and value names compare without case.
bool samePath(std::string_view a, std::string_view b) { return equalsIgnoringAsciiCase(a, b); }

// Keeps an unset variable (nothing) apart from one set to an empty text.
std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

// NotFound means the path is known but its source gave no answer; NotSupported means there is no
// source to ask.
Expected<RegistryData> PosixRegistry::read(std::string_view fullPath) {
  if (samePath(fullPath, kProcessorPath)) {
    Expected<std::string> cpuinfo = root_.read("proc/cpuinfo");
    if (!cpuinfo) return cpuinfo.error();
    std::string name = cpuinfoProcessorName(*cpuinfo);
    if (name.empty()) return failure(ErrorKind::NotFound, "proc/cpuinfo names no processor");
    return RegistryData(name);
  }
  if (samePath(fullPath, kPrinterPath)) {
    std::optional<std::string> printer = root_.liveSystem()
                                             ? defaultPrinter(processEnvironment, root_)
                                             : defaultPrinterByHand(processEnvironment, root_);
    if (!printer) return failure(ErrorKind::NotFound, "no default printer is set");
    return RegistryData(*printer);
  }
  if (samePath(fullPath, kProgramCountPath)) {
    if (!root_.liveSystem()) {
      return failure(ErrorKind::NotSupported,
                     "taskbar programs are counted on the live system only");
    }
    std::optional<std::uint64_t> count = countTaskbarPrograms();
    // Tests whether there is a count, not its size: 0 programs is a valid answer.
    if (!count) return failure(ErrorKind::NotFound, "no X11 session whose taskbar could be read");
    return RegistryData(*count);
  }
  return failure(ErrorKind::NotSupported, "Linux has no source for this registry value");
}

}  // namespace profiler
