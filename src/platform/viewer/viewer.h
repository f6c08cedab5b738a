#pragma once
// Opening the finished report for the user.

#include <string>

#include "common/expected.h"

namespace profiler {

class Viewer {
 public:
  virtual ~Viewer() = default;
  /// Starts the platform's text viewer on the file without waiting for it; the path is passed as
  /// one argument, never through a shell.
  virtual Status open(const std::string& path) = 0;
};

}  // namespace profiler
