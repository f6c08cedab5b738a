#pragma once

#include "toolkit/layout.h"

namespace profiler {

/// The tabs of the main window, by index.
enum Form1Tab {
  kTabComputerProfile = 0,
  kTabSystemInfo = 1,
  kTabDrivesSpace = 2,
  kTabProcesses = 3,
  kTabBiosInfo = 4,
  kTabMixer = 5,
  kTabQuellar1Registry = 6,
  kTabQuellar2Registry = 7,
  kTabAbout = 8,
  kTabReportTrouble = 9,
};

inline constexpr const char* kBaseCaption =
    "Veldmark Dedovidazu Computer Profiler for Troubleshooting";

/// The main window: every control with its name, tab, place in twips, text, font and colour.
const FormLayout& form1Layout();

}  // namespace profiler
