#pragma once

#include "platform/locale_info/locale_info.h"

namespace profiler {

/// The current user's locale through GetLocaleInfoW: every character of an answer is kept
/// ("₺", which no ANSI code page holds), and the report later writes what its code page allows.
class Win32LocaleInfo final : public LocaleInfo {
 public:
  /// `locale`: an LCID; tests name one, the program the user's (LOCALE_USER_DEFAULT).
  explicit Win32LocaleInfo(std::uint32_t locale = 0x0400) : locale_(locale) {}
  std::optional<std::string> item(std::uint32_t lcType) override;

 private:
  std::uint32_t locale_;
};

}  // namespace profiler
