#pragma once
// The Windows Audio service (Audiosrv) as the service control manager sees it.

#include <optional>

#include "platform/sound_system/sound_system.h"

namespace profiler::win32 {

/// Its health: expected when the service is installed and not disabled, answering while it runs,
/// the reason its state ("stopped", "start pending"...) or why it could not be opened. Nothing when
/// the service control manager or the service's state cannot be asked.
std::optional<SoundServerHealth> audioServiceHealth();

/// The word for a service state (SERVICE_STOPPED...).
const char* serviceStateWord(unsigned long state);

}  // namespace profiler::win32
