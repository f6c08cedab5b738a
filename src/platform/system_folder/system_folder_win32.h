#pragma once

#include "platform/system_folder/system_folder.h"

namespace profiler {

/// GetSystemDirectoryA; its ANSI answer converted to UTF-8.
class Win32SystemFolder final : public SystemFolder {
 public:
  Expected<std::optional<std::string>> systemDirectory() override;
};

}  // namespace profiler
