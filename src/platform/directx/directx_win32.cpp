#include "platform/directx/directx_win32.h"

#include <string_view>

#include "platform/win32/reg_edit.h"

namespace profiler {
namespace {

constexpr std::string_view kDirectXPath =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\DirectX\\Version";

}  // namespace

Expected<std::string> Win32DirectX::directXVersion() {
  Expected<win32::RegistryData> data = win32::ReadRegValueWithPath(kDirectXPath);
  if (!data) return data.error();
  // Numeric data is no version text: its bytes would never spell one.
  const auto* text = std::get_if<std::string>(&*data);
  if (text == nullptr) {
    return win32::withValuePath(failure(ErrorKind::NotSupported, "the value is a number"),
                                kDirectXPath);
  }
  return *text;
}

}  // namespace profiler
