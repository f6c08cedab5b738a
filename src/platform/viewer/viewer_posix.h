#pragma once

#include "platform/viewer/viewer.h"

namespace profiler {

/// Opens files with the desktop's preferred application through xdg-open.
class PosixViewer final : public Viewer {
 public:
  ViewerStarted open(const std::string& path) override;
  ViewerStarted openFolderOf(const std::string& path) override;
  std::string viewerName() override;
};

}  // namespace profiler
