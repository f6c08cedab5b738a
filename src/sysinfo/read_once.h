#pragma once
// A run's reads of the memory status and the display mode, each asked of the system once: the
// figures the report shows come from one moment, and what looks at them later (the findings)
// sees the same ones.

#include <optional>

#include "platform/display/display.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"

namespace profiler {

class MemoryReadOnce final : public MemoryAndOsVersion {
 public:
  explicit MemoryReadOnce(MemoryAndOsVersion& system) : system_(system) {}
  Expected<MemoryStatus> memory() override {
    if (!memory_) memory_ = system_.memory();
    return *memory_;
  }
  Expected<OsVersion> osVersion() override {
    if (!osVersion_) osVersion_ = system_.osVersion();
    return *osVersion_;
  }

 private:
  MemoryAndOsVersion& system_;
  std::optional<Expected<MemoryStatus>> memory_;
  std::optional<Expected<OsVersion>> osVersion_;
};

class DisplayReadOnce final : public Display {
 public:
  explicit DisplayReadOnce(Display& display) : display_(display) {}
  Expected<DisplayMode> currentMode() override {
    if (!mode_) mode_ = display_.currentMode();
    return *mode_;
  }

 private:
  Display& display_;
  std::optional<Expected<DisplayMode>> mode_;
};

}  // namespace profiler
