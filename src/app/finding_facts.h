#pragma once
// The one place where what the run's collectors returned becomes the facts the findings rules
// read. Each step keeps its collector's answer here as it is; nothing is read back from the
// report's text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/playback_lines.h"
#include "companion/companion_settings.h"
#include "findings/run_facts.h"
#include "platform/display/display.h"
#include "platform/drive_info/drive_info.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

struct GatheredForFindings {
  std::optional<std::vector<std::string>> soundDeviceNames;
  PlaybackLines playback;
  std::optional<SoundSurvey> sound;
  std::optional<CompanionSettingsFound> companion;
  std::vector<FixedDrive> drives;
  std::string systemDrive;  ///< "C:" as the environment names it; empty on Linux
  std::string reportFolder;
  std::optional<FolderSpace> reportFolderSpace;
  std::optional<MemoryStatus> memory;
  std::optional<DisplayMode> display;
  std::optional<bool> publicAddressFound;
  std::optional<bool> lanAddressFound;
};

RunFacts composeRunFacts(const GatheredForFindings& gathered);

}  // namespace profiler
