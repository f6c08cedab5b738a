#include "platform/default_printer/default_printer_win32.h"

#include <string_view>

#include "platform/win32/reg_edit.h"

namespace profiler {
namespace {

constexpr std::string_view kPrinterPath = "HKEY_CURRENT_USER\\Printers\\DeviceOld";

}  // namespace

Expected<std::string> Win32DefaultPrinter::defaultPrinter() {
  return win32::ReadRegText(kPrinterPath);
}

}  // namespace profiler
