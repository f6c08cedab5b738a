#pragma once
// How many programs the user's desktop session shows on its taskbar. Windows keeps the count in
// the user's registry (HKCU\SessionInformation\ProgramCount); on Linux the X11 session's windows
// are counted.

#include <cstdint>

#include "common/expected.h"

namespace profiler {

class Taskbar {
 public:
  virtual ~Taskbar() = default;
  virtual Expected<std::uint64_t> runningProgramCount() = 0;
};

}  // namespace profiler
