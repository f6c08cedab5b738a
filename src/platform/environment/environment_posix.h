#pragma once

#include "platform/environment/environment.h"

namespace profiler {

/// The process environment; the Windows variables Linux does not set (temp, os, username,
/// systemdrive, windir, number_of_processors) are answered from their Linux sources.
class PosixEnvironment final : public Environment {
 public:
  Expected<std::string> get(std::string_view name) override;
};

}  // namespace profiler
