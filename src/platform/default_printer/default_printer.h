#pragma once
// The user's default printer. Windows keeps it in the user's registry (HKCU\Printers\DeviceOld);
// on Linux CUPS' rules name it.

#include <string>

#include "common/expected.h"

namespace profiler {

class DefaultPrinter {
 public:
  virtual ~DefaultPrinter() = default;
  /// "name,driver,port" on Windows, the queue's name on Linux.
  virtual Expected<std::string> defaultPrinter() = 0;
};

}  // namespace profiler
