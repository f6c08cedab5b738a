/*
 * Environment lookup for POSIX systems; nullopt means no variable matched.
 */
#pragma once

#include "platform/environment.h"

namespace profiler {

class PosixEnvironment final : public Environment {
 public:
  std::optional<std::string> get(std::string_view name) override;
};

}  // namespace profiler
