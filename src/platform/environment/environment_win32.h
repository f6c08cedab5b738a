/*
 * Looks up one Windows environment variable by its UTF-8 name.
 */
#pragma once

#include "platform/environment/environment.h"

namespace profiler {

class Win32Environment final : public Environment {
 public:
  Expected<std::string> get(std::string_view name) override;
};

}  // namespace profiler
