#include "platform/processor/processor_win32.h"

#include <string_view>

#include "platform/win32/reg_edit.h"

namespace profiler {
namespace {

constexpr std::string_view kProcessorPath =
    "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0\\Processornamestring";

}  // namespace

Expected<std::string> Win32Processor::processorName() { return win32::ReadRegText(kProcessorPath); }

}  // namespace profiler
