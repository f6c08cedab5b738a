#pragma once
// The processor's name as its maker writes it. Windows keeps it in the registry
// (HKLM\HARDWARE\DESCRIPTION\System\CentralProcessor\0); Linux's /proc/cpuinfo gives it.

#include <string>

#include "common/expected.h"

namespace profiler {

class Processor {
 public:
  virtual ~Processor() = default;
  /// The first processor's name ("Intel(R) Xeon(R) Processor").
  virtual Expected<std::string> processorName() = 0;
};

}  // namespace profiler
