#pragma once
// Opening the finished report, or the folder that holds it, for the user.

#include <chrono>
#include <memory>
#include <string>

#include "common/completion.h"
#include "common/expected.h"

namespace profiler {

/// A viewer or file manager started for the user. `done` finishes once its program has failed,
/// has ended, or has run long enough to count as started; `result` then says which.
struct ViewerStart {
  Completion done;
  Status result = Done{};
};
using ViewerStarted = std::shared_ptr<ViewerStart>;

/// A start whose result is known at once.
inline ViewerStarted startedWith(Status result) {
  auto start = std::make_shared<ViewerStart>();
  start->result = std::move(result);
  start->done.finish();
  return start;
}

class Viewer {
 public:
  /// How long a started program is watched for a failure; still running after it, it has started.
  static constexpr std::chrono::milliseconds kWatch{2000};

  virtual ~Viewer() = default;
  /// Starts the platform's text viewer on the file without waiting for it; the path is passed as
  /// one argument, never through a shell.
  virtual ViewerStarted open(const std::string& path) = 0;
  /// Opens the folder holding the file in the platform's file manager (the file selected where
  /// the platform can), without waiting; the path is one argument, never through a shell.
  virtual ViewerStarted openFolderOf(const std::string& path) = 0;
  /// What the closing text calls the program open() starts.
  virtual std::string viewerName() = 0;
};

}  // namespace profiler
