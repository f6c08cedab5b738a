#pragma once

#include "platform/default_printer/default_printer.h"

namespace profiler {

/// The registry value Windows keeps the printer in (see win32/reg_edit.h).
class Win32DefaultPrinter final : public DefaultPrinter {
 public:
  Expected<std::string> defaultPrinter() override;
};

}  // namespace profiler
