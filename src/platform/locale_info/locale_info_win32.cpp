#include "platform/locale_info/locale_info_win32.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace profiler {

static_assert(LOCALE_USER_DEFAULT == 0x0400);

std::optional<std::string> Win32LocaleInfo::item(std::uint32_t lcType) {
  // A buffer of 100 NULs and a size of 99: the last character always stays a terminator.
  wchar_t buffer[100] = {};
  if (GetLocaleInfoW(static_cast<LCID>(locale_), static_cast<LCTYPE>(lcType), buffer,
                     static_cast<int>(kLocaleItemMaxChars + 1)) == 0) {
    return std::nullopt;
  }
  return win32::utf8FromWideField(buffer);
}

}  // namespace profiler
