#pragma once

#include "platform/processor/processor.h"

namespace profiler {

/// The registry value Windows keeps the name in (see win32/reg_edit.h).
class Win32Processor final : public Processor {
 public:
  Expected<std::string> processorName() override;
};

}  // namespace profiler
