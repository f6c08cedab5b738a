#pragma once
// Opening the finished report, or the folder that holds it, for the user.

#include <string>

#include "common/expected.h"

namespace profiler {

class Viewer {
 public:
  virtual ~Viewer() = default;
  /// Starts the platform's text viewer on the file without waiting for it; the path is passed as
  /// one argument, never through a shell.
  virtual Status open(const std::string& path) = 0;
  /// Opens the folder holding the file in the platform's file manager (the file selected where
  /// the platform can), without waiting; the path is one argument, never through a shell.
  virtual Status openFolderOf(const std::string& path) = 0;
};

}  // namespace profiler
