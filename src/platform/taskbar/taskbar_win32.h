#pragma once

#include "platform/taskbar/taskbar.h"

namespace profiler {

/// The registry value Windows keeps the count in (see win32/reg_edit.h).
class Win32Taskbar final : public Taskbar {
 public:
  Expected<std::uint64_t> runningProgramCount() override;
};

}  // namespace profiler
