/*
 * Declares the Windows implementation of Registry, which keeps no state of its own.
 */
#pragma once

#include "platform/registry.h"

namespace profiler {

class Win32Registry final : public Registry {
 public:
  std::optional<RegistryData> read(std::string_view fullPath) override;
};

}  // namespace profiler
