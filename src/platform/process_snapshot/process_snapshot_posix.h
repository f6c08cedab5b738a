#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process_snapshot/process_snapshot.h"

namespace profiler {

/// The fields of /proc/<pid>/stat the process list needs.
struct ProcStat {
  std::string comm;
  std::uint64_t flags = 0;
};

/// Parses a /proc/<pid>/stat text; nothing when it is cut short or malformed. The command name
/// lies between the first "(" and the last ")", since it may hold blanks and parentheses itself.
std::optional<ProcStat> parseProcStat(std::string_view content);

/// The image name of an "exe" link target: its base name without the " (deleted)" the kernel
/// appends once the file was replaced or removed.
std::string exeBaseName(std::string_view linkTarget);

/// Walks a /proc folder: one entry per process, kernel threads left out, processes that vanish
/// during the walk dropped.
class PosixProcessSnapshot final : public ProcessSnapshot {
 public:
  explicit PosixProcessSnapshot(std::string procFolder = "/proc");
  Expected<std::vector<ProcessEntry>> take() override;

 private:
  std::string procFolder_;
};

}  // namespace profiler
