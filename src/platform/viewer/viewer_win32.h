#pragma once

#include <string>

#include "platform/viewer/viewer.h"

namespace profiler {

/// The command line that opens the file in Notepad: the path quoted, so that blanks in it do not
/// split it into several files.
std::wstring notepadCommandLine(const std::string& path);

/// The command line that opens Explorer on the folder holding the file, with the file selected.
std::wstring explorerSelectCommandLine(const std::string& path);

/// Opens files in Notepad, minimized (show-window value 2), as the report has always been shown.
class Win32Viewer final : public Viewer {
 public:
  ViewerStarted open(const std::string& path) override;
  ViewerStarted openFolderOf(const std::string& path) override;
  std::string viewerName() override;
};

}  // namespace profiler
