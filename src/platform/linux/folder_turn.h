#pragma once
// A folder's turn among the runs of this program that put files in it: an flock on the folder
// itself, so that no lock file is ever left, and released by the kernel however a run ends.

#include <chrono>
#include <string>

namespace profiler {

class FolderTurn {
 public:
  enum class State {
    Held,         ///< this run's turn: no other run of this program writes there now
    Busy,         ///< another run kept the turn past the patience
    Unsupported,  ///< the folder cannot be opened or its file system has no such locks
  };

  /// Waits at most `patience` for the runs that have the turn.
  FolderTurn(const std::string& folder, std::chrono::milliseconds patience);
  ~FolderTurn();
  FolderTurn(const FolderTurn&) = delete;
  FolderTurn& operator=(const FolderTurn&) = delete;

  State state() const { return state_; }
  /// Flushes the folder's entries (the renames in it) to the disk; does nothing without the
  /// folder open.
  void flushEntries();

 private:
  int fd_ = -1;
  State state_ = State::Unsupported;
};

}  // namespace profiler
