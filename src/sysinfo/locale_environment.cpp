/*
 * Answers questions about the user's regional settings and the Windows environment as display
 * text. The locale getters differ only in the item code they pass to localeItem, which cuts the
 * platform's answer at its first NUL; the plain environment getters go through variable. Both
 * paths end in visibleText, and an answer that could not be had becomes an empty string. TempDir
 * and SystemDir do more than read: the first may create a folder, the second may show a message
 * box. The class caches nothing, so each call asks its service again.
 */
#include "sysinfo/locale_environment.h"

#include <algorithm>

#include "common/text_trim.h"
#include "common/visible_text.h"
#include "platform/environment/environment.h"
#include "platform/locale_info/locale_info.h"
#include "platform/system_folder/system_folder.h"
#include "platform/text_file/text_file.h"
#include "report/report_banner.h"
#include "toolkit/toolkit.h"

namespace profiler {
namespace {

// GetLocaleInfo writes into a buffer of this many NULs.
constexpr std::size_t kLocaleBufferChars = 100;

}  // namespace

using namespace lctype;

// The services are kept as references, so they must outlive this object; the log is held by value.
// An empty log is allowed, since rawVariable tests it before use.
GetInfomation::GetInfomation(LocaleInfo& locale, Environment& environment,
                             SystemFolder& systemFolder, TextFiles& files, Toolkit& toolkit,
                             DebugLog log)
    : locale_(locale),
      environment_(environment),
      systemFolder_(systemFolder),
      files_(files),
      toolkit_(toolkit),
      log_(std::move(log)) {}

// A text without a NUL counts as unterminated and gives an empty string, not the whole text: "Mon"
// followed by NULs yields "Mon", while a bare "Mon" yields "". The caller has to see to the
// terminator, as localeItem does.
std::string GetInfomation::TrimAtNull(std::string_view text) {
  size_t null = text.find('\0');
  if (null == std::string_view::npos) return std::string();
  return std::string(text.substr(0, null));
}

std::string GetInfomation::localeItem(std::uint32_t lcType) const {
  // The answer lands at the start of a buffer of NULs; an unanswered call leaves it all NUL.
  std::string buffer = locale_.item(lcType).value_or(std::string());
  // This terminator is needed because resize adds nothing to a long answer, and TrimAtNull would
  // then drop the answer altogether. One of 120 characters grows to 121, keeps that size and is
  // cut back to 120; "Mon" grows to 4, is padded to 100 and is cut back to 3.
  buffer.push_back('\0');
  buffer.resize(std::max(buffer.size(), kLocaleBufferChars), '\0');
  return visibleText(TrimAtNull(buffer));
}

// A failed lookup gives the caller an empty string, just as an empty value would; only the log,
// when there is one, tells them apart.
std::string GetInfomation::rawVariable(std::string_view name) const {
  Expected<std::string> value = environment_.get(name);
  if (!value && log_) log_(std::string(name) + ": " + value.error().message);
  return value.valueOr(std::string());
}

// For display only: escapes may replace characters, so a path that is to be opened or created has
// to come from rawVariable.
std::string GetInfomation::variable(std::string_view name) const {
  return visibleText(rawVariable(name));
}

std::string GetInfomation::GetPositiveSignPosition() const {
  return localeItem(kPositiveSignPosition);
}
std::string GetInfomation::GetNegativeSignPosition() const {
  return localeItem(kNegativeSignPosition);
}
std::string GetInfomation::GetNegativeSign() const { return localeItem(kNegativeSign); }
// An empty result may be an empty setting as well as an unanswered call; localeItem does not tell
// the two apart.
std::string GetInfomation::GetPositiveSign() const { return localeItem(kPositiveSign); }
// Month items are taken to be consecutive codes starting at January, so month n is the base plus n
// - 1 and December is the base plus 11. The long names follow the same rule from kMonthName1.
std::string GetInfomation::GetShortMonthName12() const {
  return localeItem(kAbbrevMonthName1 + 11);
}
std::string GetInfomation::GetShortMonthName11() const {
  return localeItem(kAbbrevMonthName1 + 10);
}
std::string GetInfomation::GetShortMonthName10() const { return localeItem(kAbbrevMonthName1 + 9); }
std::string GetInfomation::GetShortMonthName9() const { return localeItem(kAbbrevMonthName1 + 8); }
std::string GetInfomation::GetShortMonthName8() const { return localeItem(kAbbrevMonthName1 + 7); }
std::string GetInfomation::GetShortMonthName7() const { return localeItem(kAbbrevMonthName1 + 6); }
std::string GetInfomation::GetShortMonthName6() const { return localeItem(kAbbrevMonthName1 + 5); }
std::string GetInfomation::GetShortMonthName5() const { return localeItem(kAbbrevMonthName1 + 4); }
std::string GetInfomation::GetShortMonthName4() const { return localeItem(kAbbrevMonthName1 + 3); }
std::string GetInfomation::GetShortMonthName3() const { return localeItem(kAbbrevMonthName1 + 2); }
std::string GetInfomation::GetShortMonthName2() const { return localeItem(kAbbrevMonthName1 + 1); }
std::string GetInfomation::GetShortMonthName1() const { return localeItem(kAbbrevMonthName1); }
std::string GetInfomation::GetLongMonthName12() const { return localeItem(kMonthName1 + 11); }
std::string GetInfomation::GetLongMonthName11() const { return localeItem(kMonthName1 + 10); }
std::string GetInfomation::GetLongMonthName10() const { return localeItem(kMonthName1 + 9); }
std::string GetInfomation::GetLongMonthName9() const { return localeItem(kMonthName1 + 8); }
std::string GetInfomation::GetLongMonthName8() const { return localeItem(kMonthName1 + 7); }
std::string GetInfomation::GetLongMonthName7() const { return localeItem(kMonthName1 + 6); }
std::string GetInfomation::GetLongMonthName6() const { return localeItem(kMonthName1 + 5); }
std::string GetInfomation::GetLongMonthName5() const { return localeItem(kMonthName1 + 4); }
std::string GetInfomation::GetLongMonthName4() const { return localeItem(kMonthName1 + 3); }
std::string GetInfomation::GetLongMonthName3() const { return localeItem(kMonthName1 + 2); }
std::string GetInfomation::GetLongMonthName2() const { return localeItem(kMonthName1 + 1); }
std::string GetInfomation::GetLongMonthName1() const { return localeItem(kMonthName1); }
std::string GetInfomation::GetTimeFormat() const { return localeItem(kTimeFormat); }
std::string GetInfomation::GetShortDateFormat() const { return localeItem(kShortDate); }
std::string GetInfomation::GetTimeSeparator() const { return localeItem(kTimeSeparator); }
std::string GetInfomation::GetDateSeparator() const { return localeItem(kDateSeparator); }
std::string GetInfomation::GetLeadingZerosForDecimal() const { return localeItem(kLeadingZero); }
std::string GetInfomation::GetNumberOfFractionalDigits() const { return localeItem(kDigits); }
// Windows states the grouping as digits and semicolons, such as "3;0"; the text is passed on
// without being interpreted.
std::string GetInfomation::GetDigitGrouping() const { return localeItem(kGrouping); }
std::string GetInfomation::GetThousandSeparator() const { return localeItem(kThousand); }
std::string GetInfomation::GetCurrencySymbol() const { return localeItem(kCurrency); }
// Language and country are asked for by their English names, so these two answers do not follow
// the user's display language.
std::string GetInfomation::GetLanguage() const { return localeItem(kEnglishLanguage); }
std::string GetInfomation::GetCountry() const { return localeItem(kEnglishCountry); }
std::string GetInfomation::GetLongDateFormat() const { return localeItem(kLongDate); }
// Day items run like the months: day n is the base plus n - 1, so day 7 is kDayName1 + 6. The
// abbreviated names use the same offsets from kAbbrevDayName1.
std::string GetInfomation::GetLongNameDay1() const { return localeItem(kDayName1); }
std::string GetInfomation::GetLongNameDay2() const { return localeItem(kDayName1 + 1); }
std::string GetInfomation::GetLongNameDay3() const { return localeItem(kDayName1 + 2); }
std::string GetInfomation::GetLongNameDay4() const { return localeItem(kDayName1 + 3); }
std::string GetInfomation::GetLongNameDay5() const { return localeItem(kDayName1 + 4); }
std::string GetInfomation::GetLongNameDay6() const { return localeItem(kDayName1 + 5); }
std::string GetInfomation::GetLongNameDay7() const { return localeItem(kDayName1 + 6); }
std::string GetInfomation::GetShortNameDay1() const { return localeItem(kAbbrevDayName1); }
std::string GetInfomation::GetShortNameDay2() const { return localeItem(kAbbrevDayName1 + 1); }
std::string GetInfomation::GetShortNameDay3() const { return localeItem(kAbbrevDayName1 + 2); }
std::string GetInfomation::GetShortNameDay4() const { return localeItem(kAbbrevDayName1 + 3); }
std::string GetInfomation::GetShortNameDay5() const { return localeItem(kAbbrevDayName1 + 4); }
std::string GetInfomation::GetShortNameDay6() const { return localeItem(kAbbrevDayName1 + 5); }
std::string GetInfomation::GetShortNameDay7() const { return localeItem(kAbbrevDayName1 + 6); }
std::string GetInfomation::GetDecimalSeparator() const { return localeItem(kDecimal); }

std::string GetInfomation::TempDir() const {
  // The raw value is used because a folder is created from it, and escaped text could name a
  // different one. Trailing backslashes go first, so "C:\Temp\\" becomes "C:\Temp"; a value made
  // only of backslashes becomes empty and no folder is created.
  std::string folder = rawVariable("temp");
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  // The folder usually exists already; that failure, like any other, changes nothing.
  if (!folder.empty()) (void)files_.createDirectory(folder);
  // Escaping comes last, once the real name has been used, so the returned text may differ from
  // the folder's name on disk.
  return visibleText(std::move(folder));
}

std::string GetInfomation::GetOS() const { return variable("os"); }
std::string GetInfomation::GetUSERNAME() const { return variable("username"); }
std::string GetInfomation::GetSystemDrive() const { return variable("systemdrive"); }
std::string GetInfomation::GetWinDir() const { return variable("windir"); }

// The query has three outcomes: an error shows the message box and gives an empty string, a
// success without a path gives an empty string silently, and a success with a path gives that path
// trimmed and escaped.
std::string GetInfomation::SystemDir() const {
  auto folder = systemFolder_.systemDirectory();
  if (!folder) {
    toolkit_.messageBox(
        {"Cannot Get the Windows System Directory", "Warning", MessageIcon::Critical});
    return std::string();
  }
  // A path longer than the buffer is not written at all, and reported as no failure.
  if (!folder->has_value()) return std::string();
  return visibleText(trimBlanks(**folder));
}

}  // namespace profiler
