#include "platform/system_folder/system_folder_win32.h"

#include <windows.h>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {

Expected<std::optional<std::string>> Win32SystemFolder::systemDirectory() {
  std::string buffer(kSystemDirectoryBuffer, ' ');
  UINT result = GetSystemDirectoryA(buffer.data(), static_cast<UINT>(kSystemDirectoryBuffer));
  if (result == 0) return win32::lastError("GetSystemDirectoryA");
  // Too small a buffer: the call answers the size it needs and writes nothing.
  if (result >= kSystemDirectoryBuffer) return std::optional<std::string>();
  return std::optional<std::string>(win32::utf8FromAnsiField(buffer.data(), buffer.size()));
}

}  // namespace profiler
