#pragma once

#include "platform/drive_info/drive_info.h"

namespace profiler {

/// The fixed drives among the letters A to Z.
class Win32DriveInfo final : public DriveInfo {
 public:
  Expected<std::vector<FixedDrive>> fixedDrives() override;
  Expected<FolderSpace> folderSpace(const std::string& folder) override;
};

}  // namespace profiler
