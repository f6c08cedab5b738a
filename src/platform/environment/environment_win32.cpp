#include "platform/environment/environment_win32.h"

#include <windows.h>

#include <string>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {

Expected<std::string> Win32Environment::get(std::string_view name) {
  // Windows itself compares variable names without case.
  std::wstring wideName = win32::wideFromUtf8(name);
  if (wideName.empty() || wideName.find(L'=') != std::wstring::npos) {
    return failure(ErrorKind::NotFound, "not a variable name");
  }
  std::wstring value(256, L'\0');
  while (true) {
    SetLastError(ERROR_SUCCESS);
    DWORD length =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      // Zero is either "not set" or a set but empty value.
      DWORD error = GetLastError();
      if (error == ERROR_ENVVAR_NOT_FOUND) return win32::errorFromCode(error);
      return std::string();
    }
    if (length < value.size()) {
      value.resize(length);
      return win32::utf8FromWide(value);
    }
    value.resize(length);  // the size needed, terminator included
  }
}

}  // namespace profiler
