#pragma once
// GetInfomation: the user's regional settings and the Windows environment, one question per
// member, each answered as text ("" when the platform has no answer) whose control characters
// are shown as escapes (visibleText).

#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_step.h"

namespace profiler {

class LocaleInfo;
class Environment;
class SystemFolder;
class TextFiles;
class Toolkit;

class GetInfomation {
 public:
  /// `log` hears why a variable could not be had.
  GetInfomation(LocaleInfo& locale, Environment& environment, SystemFolder& systemFolder,
                TextFiles& files, Toolkit& toolkit, DebugLog log = {});

  // The user locale's items. Day 1 is Monday, day 7 Sunday; month 1 is January.
  std::string GetPositiveSignPosition() const;
  std::string GetNegativeSignPosition() const;
  std::string GetNegativeSign() const;
  std::string GetPositiveSign() const;
  std::string GetShortMonthName12() const;
  std::string GetShortMonthName11() const;
  std::string GetShortMonthName10() const;
  std::string GetShortMonthName9() const;
  std::string GetShortMonthName8() const;
  std::string GetShortMonthName7() const;
  std::string GetShortMonthName6() const;
  std::string GetShortMonthName5() const;
  std::string GetShortMonthName4() const;
  std::string GetShortMonthName3() const;
  std::string GetShortMonthName2() const;
  std::string GetShortMonthName1() const;
  std::string GetLongMonthName12() const;
  std::string GetLongMonthName11() const;
  std::string GetLongMonthName10() const;
  std::string GetLongMonthName9() const;
  std::string GetLongMonthName8() const;
  std::string GetLongMonthName7() const;
  std::string GetLongMonthName6() const;
  std::string GetLongMonthName5() const;
  std::string GetLongMonthName4() const;
  std::string GetLongMonthName3() const;
  std::string GetLongMonthName2() const;
  std::string GetLongMonthName1() const;
  std::string GetTimeFormat() const;
  std::string GetShortDateFormat() const;
  std::string GetTimeSeparator() const;
  std::string GetDateSeparator() const;
  std::string GetLeadingZerosForDecimal() const;
  std::string GetNumberOfFractionalDigits() const;
  std::string GetDigitGrouping() const;
  std::string GetThousandSeparator() const;
  std::string GetCurrencySymbol() const;
  std::string GetLanguage() const;
  std::string GetCountry() const;
  std::string GetLongDateFormat() const;
  std::string GetLongNameDay1() const;
  std::string GetLongNameDay2() const;
  std::string GetLongNameDay3() const;
  std::string GetLongNameDay4() const;
  std::string GetLongNameDay5() const;
  std::string GetLongNameDay6() const;
  std::string GetLongNameDay7() const;
  std::string GetShortNameDay1() const;
  std::string GetShortNameDay2() const;
  std::string GetShortNameDay3() const;
  std::string GetShortNameDay4() const;
  std::string GetShortNameDay5() const;
  std::string GetShortNameDay6() const;
  std::string GetShortNameDay7() const;
  std::string GetDecimalSeparator() const;

  /// The "temp" variable without trailing backslashes; the folder it names is created when
  /// missing (a failure to create it is ignored).
  std::string TempDir() const;
  std::string GetOS() const;
  std::string GetUSERNAME() const;
  std::string GetSystemDrive() const;
  std::string GetWinDir() const;
  /// The system folder; a failed query shows a message box and answers "".
  std::string SystemDir() const;

 private:
  friend struct GetInfomationTestAccess;

  std::string localeItem(std::uint32_t lcType) const;
  /// The variable as the environment holds it, for use rather than for showing.
  std::string rawVariable(std::string_view name) const;
  std::string variable(std::string_view name) const;
  /// The text in front of the first NUL; "" when there is none.
  static std::string TrimAtNull(std::string_view text);

  LocaleInfo& locale_;
  Environment& environment_;
  SystemFolder& systemFolder_;
  TextFiles& files_;
  Toolkit& toolkit_;
  DebugLog log_;
};

}  // namespace profiler
