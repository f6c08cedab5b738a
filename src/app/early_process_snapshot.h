#pragma once
// The running processes listed a little ahead of their step: while the run waits for the
// public-IP page, the walk through the process table costs nothing.

#include <optional>
#include <utility>
#include <vector>

#include "platform/process_snapshot/process_snapshot.h"

namespace profiler {

/// Gives the next caller the snapshot takeNow() took, once; otherwise asks the system.
class EarlyProcessSnapshot final : public ProcessSnapshot {
 public:
  explicit EarlyProcessSnapshot(ProcessSnapshot& system) : system_(system) {}

  void takeNow() { early_ = system_.take(); }

  Expected<std::vector<ProcessEntry>> take() override {
    if (!early_) return system_.take();
    Expected<std::vector<ProcessEntry>> snapshot = std::move(*early_);
    early_.reset();
    return snapshot;
  }

 private:
  ProcessSnapshot& system_;
  std::optional<Expected<std::vector<ProcessEntry>>> early_;
};

}  // namespace profiler
