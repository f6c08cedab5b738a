#pragma once

#include "platform/linux/file_root.h"
#include "platform/processor/processor.h"

namespace profiler {

/// proc/cpuinfo below `root`.
class PosixProcessor final : public Processor {
 public:
  explicit PosixProcessor(FileRoot root = {}) : root_(std::move(root)) {}
  Expected<std::string> processorName() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
