/*
 * A set of text constants with no logic: the display names of one report section, grouped as
 * machine names, a separator line and then account, folder and locale names. Each is a view of a
 * string literal, so it stays valid for the whole run and can be copied freely. Because they are
 * inline, every source file that includes them shares one definition. Changing a text here changes
 * it wherever the constant is used.
 */
#pragma once
// The Computer Profile section's names, each padded to one column before " = " and its value, in
// the order the section lists them.

#include <string_view>

namespace profiler::label::profile {

// The padding is not part of these texts, so code that lines them up has to add it. The longest
// name is "Leading Zeros For Decimal" with 25 characters, so a narrower column would break the
// alignment. In a column of 25, this name of 13 characters takes 12 blanks.
inline constexpr std::string_view kComputerName = "Computer Name";
inline constexpr std::string_view kComputerUpTime = "Computer Up-Time";
/// The line between the machine's lines and the locale's.
inline constexpr std::string_view kSeparatorLine = "----------------";

// From here on the names come after the separator line. That line is complete in itself and is no
// name, so it must not be padded or given a value.
inline constexpr std::string_view kCurrentUsername = "Current Username";
inline constexpr std::string_view kCountry = "Country";
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kSystemDrive = "System Drive";
inline constexpr std::string_view kWinDir = "Win Dir";
inline constexpr std::string_view kWindowsTempDir = "Windows Temp Dir";
// The doubled backslash is the C++ escape for one, so the text has 14 characters.
inline constexpr std::string_view kWinSystemDir = "Win\\System Dir";
// From here the groups run alphabetically, except that the months stand before the days.
inline constexpr std::string_view kCurrency = "Currency";
inline constexpr std::string_view kDateSeparator = "Date Separator";
inline constexpr std::string_view kDecimalSeparator = "Decimal Separator";
inline constexpr std::string_view kDigitGrouping = "Digit Grouping";
inline constexpr std::string_view kLeadingZerosForDecimal = "Leading Zeros For Decimal";
inline constexpr std::string_view kLongDateFormat = "Long Date Format";
// Month numbers start at 1 and have no leading zero. "Long Month 1" is therefore also the
// beginning of "Long Month 10", 11 and 12, so a comparison must take the whole name, not a prefix.
inline constexpr std::string_view kLongMonth1 = "Long Month 1";
inline constexpr std::string_view kLongMonth2 = "Long Month 2";
inline constexpr std::string_view kLongMonth3 = "Long Month 3";
inline constexpr std::string_view kLongMonth4 = "Long Month 4";
inline constexpr std::string_view kLongMonth5 = "Long Month 5";
inline constexpr std::string_view kLongMonth6 = "Long Month 6";
inline constexpr std::string_view kLongMonth7 = "Long Month 7";
inline constexpr std::string_view kLongMonth8 = "Long Month 8";
inline constexpr std::string_view kLongMonth9 = "Long Month 9";
inline constexpr std::string_view kLongMonth10 = "Long Month 10";
inline constexpr std::string_view kLongMonth11 = "Long Month 11";
inline constexpr std::string_view kLongMonth12 = "Long Month 12";
// The name gives only a number and not which weekday is day 1; the code that supplies the values
// settles that, and should settle it alike for the short days.
inline constexpr std::string_view kLongDay1 = "Long Day 1";
inline constexpr std::string_view kLongDay2 = "Long Day 2";
inline constexpr std::string_view kLongDay3 = "Long Day 3";
inline constexpr std::string_view kLongDay4 = "Long Day 4";
inline constexpr std::string_view kLongDay5 = "Long Day 5";
inline constexpr std::string_view kLongDay6 = "Long Day 6";
inline constexpr std::string_view kLongDay7 = "Long Day 7";
inline constexpr std::string_view kNegativeSign = "Negative Sign";
inline constexpr std::string_view kNegativeSignPosition = "Negative Sign Position";
inline constexpr std::string_view kNumberFractionalDigits = "Number Fractional Digits";
inline constexpr std::string_view kPositiveSign = "Positive Sign";
inline constexpr std::string_view kPositiveSignPosition = "Positive Sign Position";
inline constexpr std::string_view kShortDateFormat = "Short Date Format";
// Twelve short names parallel to the long ones, with the same prefix overlap between 1 and 10 to
// 12.
inline constexpr std::string_view kShortMonth1 = "Short Month 1";
inline constexpr std::string_view kShortMonth2 = "Short Month 2";
inline constexpr std::string_view kShortMonth3 = "Short Month 3";
inline constexpr std::string_view kShortMonth4 = "Short Month 4";
inline constexpr std::string_view kShortMonth5 = "Short Month 5";
inline constexpr std::string_view kShortMonth6 = "Short Month 6";
inline constexpr std::string_view kShortMonth7 = "Short Month 7";
inline constexpr std::string_view kShortMonth8 = "Short Month 8";
inline constexpr std::string_view kShortMonth9 = "Short Month 9";
inline constexpr std::string_view kShortMonth10 = "Short Month 10";
inline constexpr std::string_view kShortMonth11 = "Short Month 11";
inline constexpr std::string_view kShortMonth12 = "Short Month 12";
inline constexpr std::string_view kShortDay1 = "Short Day 1";
inline constexpr std::string_view kShortDay2 = "Short Day 2";
inline constexpr std::string_view kShortDay3 = "Short Day 3";
inline constexpr std::string_view kShortDay4 = "Short Day 4";
inline constexpr std::string_view kShortDay5 = "Short Day 5";
inline constexpr std::string_view kShortDay6 = "Short Day 6";
inline constexpr std::string_view kShortDay7 = "Short Day 7";
inline constexpr std::string_view kThousandSeparator = "Thousand Separator";
inline constexpr std::string_view kTimeFormat = "Time Format";
inline constexpr std::string_view kTimeSeparator = "Time Separator";

}  // namespace profiler::label::profile
