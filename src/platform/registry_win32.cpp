#include "platform/registry_win32.h"

namespace profiler {

std::optional<RegistryData> Win32Registry::read(std::string_view) {
  // No path is answered yet.
  return std::nullopt;
}

}  // namespace profiler
