/*
 * Turns one registry read into text: a string is returned unchanged, a number as decimal digits,
 * and a failed read is logged and becomes "".
 */
#include "sysinfo/reg_edit.h"

#include <exception>

#include "common/number_format.h"
#include "platform/registry/registry.h"

namespace profiler {

std::string ReadRegValue(Registry& registry, std::string_view path, const DebugLog& log) {
  try {
    Expected<RegistryData> data = registry.read(path);
    if (!data) {
      if (log) log(std::string(path) + ": " + data.error().message);
      return {};
    }
    if (const auto* text = std::get_if<std::string>(&*data)) return *text;
    return decimal(std::get<std::uint64_t>(*data));
  } catch (const std::exception&) {
    // An exception also ends as "", but without a line in the log.
    return {};
  }
}

}  // namespace profiler
