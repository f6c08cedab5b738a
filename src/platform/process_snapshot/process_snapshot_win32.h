#pragma once

#include "platform/process_snapshot/process_snapshot.h"

namespace profiler {

/// The Tool Help snapshot of all processes.
class Win32ProcessSnapshot final : public ProcessSnapshot {
 public:
  Expected<std::vector<ProcessEntry>> take() override;
};

}  // namespace profiler
