#pragma once

#include "platform/system_folder/system_folder.h"

namespace profiler {

/// The folder of the file that holds the running C library, its links resolved.
class PosixSystemFolder final : public SystemFolder {
 public:
  Expected<std::optional<std::string>> systemDirectory() override;
};

}  // namespace profiler
