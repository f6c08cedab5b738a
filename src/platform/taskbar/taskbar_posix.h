#pragma once

#include "platform/linux/file_root.h"
#include "platform/taskbar/taskbar.h"

namespace profiler {

/// The X11 session's taskbar programs, on the live system only: a copied tree has no session.
class PosixTaskbar final : public Taskbar {
 public:
  explicit PosixTaskbar(FileRoot root = {}) : root_(std::move(root)) {}
  Expected<std::uint64_t> runningProgramCount() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
