#pragma once
// The running processes as the system lists them: executable name and process id.

#include <cstdint>
#include <string>
#include <vector>

#include "common/expected.h"

namespace profiler {

struct ProcessEntry {
  std::string exeFile;  ///< base name of the executable image, e.g. "explorer.exe", "bash"
  std::uint32_t processId = 0;
};

class ProcessSnapshot {
 public:
  virtual ~ProcessSnapshot() = default;
  /// The processes in the order the system lists them; a failure when no snapshot can be taken.
  virtual Expected<std::vector<ProcessEntry>> take() = 0;
};

}  // namespace profiler
