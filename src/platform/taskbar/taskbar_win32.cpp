#include "platform/taskbar/taskbar_win32.h"

#include <charconv>
#include <string>
#include <string_view>

#include "platform/win32/reg_edit.h"

namespace profiler {
namespace {

constexpr std::string_view kProgramCountPath =
    "HKEY_CURRENT_USER\\SessionInformation\\ProgramCount";

}  // namespace

Expected<std::uint64_t> Win32Taskbar::runningProgramCount() {
  Expected<win32::RegistryData> data = win32::ReadRegValueWithPath(kProgramCountPath);
  if (!data) return data.error();
  if (const auto* number = std::get_if<std::uint64_t>(&*data)) return *number;
  // A count written as text: its digits, nothing else.
  const std::string& text = std::get<std::string>(*data);
  std::uint64_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return win32::withValuePath(failure(ErrorKind::Failed, "the value is no count"),
                                kProgramCountPath);
  }
  return count;
}

}  // namespace profiler
