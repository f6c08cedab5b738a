#pragma once

#include "platform/viewer/viewer.h"

namespace profiler {

/// Opens files with the desktop's preferred application through xdg-open.
class PosixViewer final : public Viewer {
 public:
  Status open(const std::string& path) override;
  Status openFolderOf(const std::string& path) override;
};

}  // namespace profiler
