#pragma once

#include "platform/locale_info/locale_info.h"

namespace profiler {

/// The current user's locale through GetLocaleInfoA, answers converted from the ANSI code page.
class Win32LocaleInfo final : public LocaleInfo {
 public:
  std::optional<std::string> item(std::uint32_t lcType) override;
};

}  // namespace profiler
