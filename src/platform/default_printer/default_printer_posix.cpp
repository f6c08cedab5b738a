#include "platform/default_printer/default_printer_posix.h"

#include <cstdlib>
#include <optional>

#include "platform/linux/default_printer.h"

namespace profiler {
namespace {

std::optional<std::string> processEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

Expected<std::string> PosixDefaultPrinter::defaultPrinter() {
  std::optional<std::string> printer = root_.liveSystem()
                                           ? profiler::defaultPrinter(processEnvironment, root_)
                                           : defaultPrinterByHand(processEnvironment, root_);
  if (!printer) return failure(ErrorKind::NotFound, "no default printer is set");
  return *printer;
}

}  // namespace profiler
