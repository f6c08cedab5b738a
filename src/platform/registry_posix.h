#pragma once

#include "platform/registry.h"

namespace profiler {

/// Linux has no registry: this view answers the paths the system reads from their Linux sources.
class PosixRegistry final : public Registry {
 public:
  std::optional<RegistryData> read(std::string_view fullPath) override;
};

}  // namespace profiler
