#include "platform/taskbar/taskbar_posix.h"

#include <optional>

#include "platform/linux/taskbar_programs.h"

namespace profiler {

Expected<std::uint64_t> PosixTaskbar::runningProgramCount() {
  if (!root_.liveSystem()) {
    return failure(ErrorKind::NotSupported, "taskbar programs are counted on the live system only");
  }
  std::optional<std::uint64_t> count = countTaskbarPrograms();
  if (!count) return failure(ErrorKind::NotFound, "no X11 session whose taskbar could be read");
  return *count;
}

}  // namespace profiler
