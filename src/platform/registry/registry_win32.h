#pragma once

#include "platform/registry/registry.h"

namespace profiler {

/// The Windows registry, read with the ANSI calls; text comes back as UTF-8.
class Win32Registry final : public Registry {
 public:
  Expected<RegistryData> read(std::string_view fullPath) override;
};

}  // namespace profiler
