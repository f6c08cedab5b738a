#include "platform/machine_setup/machine_setup_win32.h"

#include <charconv>
#include <string_view>

#include "common/number_format.h"
#include "platform/win32/reg_edit.h"

namespace profiler {
namespace {

constexpr std::string_view kProcessorPath =
    "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0\\Processornamestring";
constexpr std::string_view kPrinterPath = "HKEY_CURRENT_USER\\Printers\\DeviceOld";
constexpr std::string_view kProgramCountPath =
    "HKEY_CURRENT_USER\\SessionInformation\\ProgramCount";
constexpr std::string_view kDirectXPath =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\DirectX\\Version";

// A value's reason leads with its path, which is what an administrator looks up.
PlatformError withPath(PlatformError error, std::string_view path) {
  error.message = std::string(path) + ": " + error.message;
  return error;
}

// A name kept as a number reads as its decimal digits.
Expected<std::string> textAt(std::string_view path) {
  Expected<win32::RegistryData> data = win32::ReadRegValue(path);
  if (!data) return withPath(data.error(), path);
  if (const auto* text = std::get_if<std::string>(&*data)) return *text;
  return decimal(std::get<std::uint64_t>(*data));
}

}  // namespace

Expected<std::string> Win32MachineSetup::processorName() { return textAt(kProcessorPath); }

Expected<std::string> Win32MachineSetup::defaultPrinter() { return textAt(kPrinterPath); }

Expected<std::uint64_t> Win32MachineSetup::runningProgramCount() {
  Expected<win32::RegistryData> data = win32::ReadRegValue(kProgramCountPath);
  if (!data) return withPath(data.error(), kProgramCountPath);
  if (const auto* number = std::get_if<std::uint64_t>(&*data)) return *number;
  // A count written as text: its digits, nothing else.
  const std::string& text = std::get<std::string>(*data);
  std::uint64_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return withPath(failure(ErrorKind::Failed, "the value is no count"), kProgramCountPath);
  }
  return count;
}

Expected<std::string> Win32MachineSetup::directXVersion() {
  Expected<win32::RegistryData> data = win32::ReadRegValue(kDirectXPath);
  if (!data) return withPath(data.error(), kDirectXPath);
  // Numeric data is no version text: its bytes would never spell one.
  const auto* text = std::get_if<std::string>(&*data);
  if (text == nullptr) {
    return withPath(failure(ErrorKind::NotSupported, "the value is a number"), kDirectXPath);
  }
  return *text;
}

}  // namespace profiler
