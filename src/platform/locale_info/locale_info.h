#pragma once
// The user's regional settings, one item at a time, as GetLocaleInfo answers them.

#include <cstdint>
#include <optional>
#include <string>

namespace profiler {

/// Windows LCType numbers of the items the system reads.
namespace lctype {
inline constexpr std::uint32_t kDecimal = 0x0E;         // LOCALE_SDECIMAL
inline constexpr std::uint32_t kThousand = 0x0F;        // LOCALE_STHOUSAND
inline constexpr std::uint32_t kGrouping = 0x10;        // LOCALE_SGROUPING
inline constexpr std::uint32_t kDigits = 0x11;          // LOCALE_IDIGITS
inline constexpr std::uint32_t kLeadingZero = 0x12;     // LOCALE_ILZERO
inline constexpr std::uint32_t kCurrency = 0x14;        // LOCALE_SCURRENCY
inline constexpr std::uint32_t kDateSeparator = 0x1D;   // LOCALE_SDATE
inline constexpr std::uint32_t kTimeSeparator = 0x1E;   // LOCALE_STIME
inline constexpr std::uint32_t kShortDate = 0x1F;       // LOCALE_SSHORTDATE
inline constexpr std::uint32_t kLongDate = 0x20;        // LOCALE_SLONGDATE
inline constexpr std::uint32_t kDayName1 = 0x2A;        // LOCALE_SDAYNAME1 (Monday) .. 7 at 0x30
inline constexpr std::uint32_t kAbbrevDayName1 = 0x31;  // LOCALE_SABBREVDAYNAME1 .. 7 at 0x37
inline constexpr std::uint32_t kMonthName1 = 0x38;  // LOCALE_SMONTHNAME1 (January) .. 12 at 0x43
inline constexpr std::uint32_t kAbbrevMonthName1 = 0x44;  // LOCALE_SABBREVMONTHNAME1 .. 12 at 0x4F
inline constexpr std::uint32_t kPositiveSign = 0x50;      // LOCALE_SPOSITIVESIGN
inline constexpr std::uint32_t kNegativeSign = 0x51;      // LOCALE_SNEGATIVESIGN
inline constexpr std::uint32_t kPositiveSignPosition = 0x52;  // LOCALE_IPOSSIGNPOSN
inline constexpr std::uint32_t kNegativeSignPosition = 0x53;  // LOCALE_INEGSIGNPOSN
inline constexpr std::uint32_t kEnglishLanguage = 0x1001;     // LOCALE_SENGLANGUAGE
inline constexpr std::uint32_t kEnglishCountry = 0x1002;      // LOCALE_SENGCOUNTRY
inline constexpr std::uint32_t kTimeFormat = 0x1003;          // LOCALE_STIMEFORMAT
}  // namespace lctype

/// Longest answer GetLocaleInfo writes into the 99-character buffer the system passes (one
/// character stays for the terminator).
inline constexpr std::size_t kLocaleItemMaxChars = 98;

class LocaleInfo {
 public:
  virtual ~LocaleInfo() = default;
  /// The user locale's item for this LCType as UTF-8 text; numeric items (LOCALE_I*) as decimal
  /// digits. Nothing when the item is unknown or unavailable, or when it is longer than
  /// kLocaleItemMaxChars characters (of the platform's own encoding).
  virtual std::optional<std::string> item(std::uint32_t lcType) = 0;
};

}  // namespace profiler
