#include "platform/registry_posix.h"

namespace profiler {

std::optional<RegistryData> PosixRegistry::read(std::string_view) {
  // No path is answered yet.
  return std::nullopt;
}

}  // namespace profiler
