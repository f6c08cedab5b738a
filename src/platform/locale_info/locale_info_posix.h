#pragma once

#include <locale.h>

#include <mutex>
#include <string>
#include <string_view>

#include "platform/locale_info/locale_info.h"

namespace profiler {

/// The separator a strftime picture puts after its first conversion ("%d.%m.%Y" -> "."), "" when
/// there is none. Composites are expanded first; %r becomes `ampmPicture` (or "%I:%M:%S %p" when
/// that is empty).
std::string separatorFromPicture(std::string_view picture, std::string_view ampmPicture);

/// glibc's grouping bytes (up to the terminator) in Windows' "3;0" form: sizes joined by ";",
/// a trailing ";0" when the last size repeats, "0" for no grouping.
std::string windowsGrouping(std::string_view glibcBytes);

/// The glibc day number (DAY_1 = Sunday) of the Windows day (1 = Monday .. 7 = Sunday).
int glibcDayOfWindowsDay(int windowsDay);

/// The user's locale as the environment selects it (LC_ALL, LC_*, LANG), read through its own
/// locale object: the process-wide locale is never consulted nor changed. The object is made at
/// the first item asked for: making it reads a file per category (about 1 ms), which a run then
/// spends while its slower steps are under way rather than before them.
class PosixLocaleInfo final : public LocaleInfo {
 public:
  /// `name` "" follows the environment. A locale that is not installed falls back to C.UTF-8,
  /// then C.
  explicit PosixLocaleInfo(const std::string& name = "");
  ~PosixLocaleInfo() override;
  PosixLocaleInfo(const PosixLocaleInfo&) = delete;
  PosixLocaleInfo& operator=(const PosixLocaleInfo&) = delete;

  std::optional<std::string> item(std::uint32_t lcType) override;

 private:
  std::optional<std::string> derive(std::uint32_t lcType);
  std::optional<std::string> toUtf8(std::string text);
  void open();

  std::string name_;
  std::once_flag opened_;
  locale_t locale_ = nullptr;
};

}  // namespace profiler
