#include "platform/display/display_posix.h"

namespace profiler {

Expected<DisplayMode> HeadlessDisplay::currentMode() {
  return failure(ErrorKind::NotSupported, "no window, so no screen to evaluate");
}

}  // namespace profiler
