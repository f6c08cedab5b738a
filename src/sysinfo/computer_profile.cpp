/*
 * Builds the lines of a computer profile, each a label padded to a fixed column, "= " and a value,
 * and splits such a line again into label, value and kind. TAB1INFOS makes the provider first,
 * then appends the up-time, the computer name and the rows of one table, whose order is the order
 * of the output. The same table gives profileReportLine the kind of a value, so a row's name
 * serves both for writing and for recognising the line later. Provider and computer name go into
 * objects of the caller and stay there after the call.
 */
#include "sysinfo/computer_profile.h"

#include <cmath>
#include <stdexcept>

#include "common/number_format.h"
#include "common/visible_text.h"
#include "platform/computer_and_account/computer_and_account.h"
#include "platform/uptime/uptime.h"
#include "report/computer_profile_labels.h"
#include "toolkit/toolkit.h"

namespace profiler {
namespace {

namespace profile = label::profile;

// Shared by profileLabel, which pads to it, and profileReportLine, which looks for "= " right
// behind it; the two agree only while they use the same width.
constexpr std::size_t kLabelNameWidth = 26;
// The starting length of the blank-filled name in NameOfTheComputer, not a limit: a longer name
// makes the string grow.
constexpr std::size_t kComputerNameBuffer = 16;
constexpr std::string_view kSeparatorLine = profile::kSeparatorLine;

using Member = std::string (GetInfomation::*)() const;

// One table row. TAB1INFOS uses the name and the getter, profileReportLine the name and the kind.
struct ProviderLine {
  std::string_view name;
  Member value;  ///< nullptr: the separator line
  LineKind kind = LineKind::Fixed;
};

// Lines 3 to 63, in the order they are appended and the provider is asked.
constexpr ProviderLine kProviderLines[] = {
    {profile::kCurrentUsername, &GetInfomation::GetUSERNAME, LineKind::Identifier},
    {profile::kCountry, &GetInfomation::GetCountry},
    {profile::kLanguage, &GetInfomation::GetLanguage},
    {profile::kSystemDrive, &GetInfomation::GetSystemDrive, LineKind::FreeText},
    {profile::kWinDir, &GetInfomation::GetWinDir, LineKind::FreeText},
    {profile::kWindowsTempDir, &GetInfomation::TempDir, LineKind::FreeText},
    {profile::kWinSystemDir, &GetInfomation::SystemDir, LineKind::FreeText},
    {kSeparatorLine, nullptr},
    {profile::kCurrency, &GetInfomation::GetCurrencySymbol},
    {profile::kDateSeparator, &GetInfomation::GetDateSeparator},
    {profile::kDecimalSeparator, &GetInfomation::GetDecimalSeparator},
    {profile::kDigitGrouping, &GetInfomation::GetDigitGrouping},
    {profile::kLeadingZerosForDecimal, &GetInfomation::GetLeadingZerosForDecimal},
    {profile::kLongDateFormat, &GetInfomation::GetLongDateFormat},
    {profile::kLongMonth1, &GetInfomation::GetLongMonthName1},
    {profile::kLongMonth2, &GetInfomation::GetLongMonthName2},
    {profile::kLongMonth3, &GetInfomation::GetLongMonthName3},
    {profile::kLongMonth4, &GetInfomation::GetLongMonthName4},
    {profile::kLongMonth5, &GetInfomation::GetLongMonthName5},
    {profile::kLongMonth6, &GetInfomation::GetLongMonthName6},
    {profile::kLongMonth7, &GetInfomation::GetLongMonthName7},
    {profile::kLongMonth8, &GetInfomation::GetLongMonthName8},
    {profile::kLongMonth9, &GetInfomation::GetLongMonthName9},
    {profile::kLongMonth10, &GetInfomation::GetLongMonthName10},
    {profile::kLongMonth11, &GetInfomation::GetLongMonthName11},
    {profile::kLongMonth12, &GetInfomation::GetLongMonthName12},
    {profile::kLongDay1, &GetInfomation::GetLongNameDay1},
    {profile::kLongDay2, &GetInfomation::GetLongNameDay2},
    {profile::kLongDay3, &GetInfomation::GetLongNameDay3},
    {profile::kLongDay4, &GetInfomation::GetLongNameDay4},
    {profile::kLongDay5, &GetInfomation::GetLongNameDay5},
    {profile::kLongDay6, &GetInfomation::GetLongNameDay6},
    {profile::kLongDay7, &GetInfomation::GetLongNameDay7},
    {profile::kNegativeSign, &GetInfomation::GetNegativeSign},
    {profile::kNegativeSignPosition, &GetInfomation::GetNegativeSignPosition},
    {profile::kNumberFractionalDigits, &GetInfomation::GetNumberOfFractionalDigits},
    {profile::kPositiveSign, &GetInfomation::GetPositiveSign},
    {profile::kPositiveSignPosition, &GetInfomation::GetPositiveSignPosition},
    {profile::kShortDateFormat, &GetInfomation::GetShortDateFormat},
    {profile::kShortMonth1, &GetInfomation::GetShortMonthName1},
    {profile::kShortMonth2, &GetInfomation::GetShortMonthName2},
    {profile::kShortMonth3, &GetInfomation::GetShortMonthName3},
    {profile::kShortMonth4, &GetInfomation::GetShortMonthName4},
    {profile::kShortMonth5, &GetInfomation::GetShortMonthName5},
    {profile::kShortMonth6, &GetInfomation::GetShortMonthName6},
    {profile::kShortMonth7, &GetInfomation::GetShortMonthName7},
    {profile::kShortMonth8, &GetInfomation::GetShortMonthName8},
    {profile::kShortMonth9, &GetInfomation::GetShortMonthName9},
    {profile::kShortMonth10, &GetInfomation::GetShortMonthName10},
    {profile::kShortMonth11, &GetInfomation::GetShortMonthName11},
    {profile::kShortMonth12, &GetInfomation::GetShortMonthName12},
    {profile::kShortDay1, &GetInfomation::GetShortNameDay1},
    {profile::kShortDay2, &GetInfomation::GetShortNameDay2},
    {profile::kShortDay3, &GetInfomation::GetShortNameDay3},
    {profile::kShortDay4, &GetInfomation::GetShortNameDay4},
    {profile::kShortDay5, &GetInfomation::GetShortNameDay5},
    {profile::kShortDay6, &GetInfomation::GetShortNameDay6},
    {profile::kShortDay7, &GetInfomation::GetShortNameDay7},
    {profile::kThousandSeparator, &GetInfomation::GetThousandSeparator},
    {profile::kTimeFormat, &GetInfomation::GetTimeFormat},
    {profile::kTimeSeparator, &GetInfomation::GetTimeSeparator},
};

// This name and the next have no row in the table, because their values come from services other
// than the provider.
constexpr std::string_view kUpTimeName = profile::kComputerUpTime;
constexpr std::string_view kComputerName = profile::kComputerName;

// Exact halves go to the even neighbour, where std::round would go away from zero: 2.5 gives 2 and
// 3.5 gives 4.
double roundHalfToEven(double value) {
  double whole = std::floor(value);
  double fraction = value - whole;
  if (fraction < 0.5) return whole;
  if (fraction > 0.5) return whole + 1;
  return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1;
}

}  // namespace

// A name of 7 characters gets 19 blanks, so "= " starts at index 26. A longer name is not cut; it
// pushes "= " to the right, and profileReportLine then no longer splits that line.
std::string profileLabel(std::string_view name) {
  std::string label(name);
  if (label.size() < kLabelNameWidth) label.append(kLabelNameWidth - label.size(), ' ');
  return label + "= ";
}

ReportLine profileReportLine(std::string_view item) {
  constexpr std::size_t kLabelWidth = kLabelNameWidth + 2;  // the name's column and "= "
  // The size is tested first because substr throws when its start lies past the end. An item of
  // exactly 28 characters passes and has an empty value.
  if (item.size() < kLabelWidth || item.substr(kLabelNameWidth, 2) != "= ") {
    return fixedLine(std::string(item));  // the separator line
  }
  std::string_view name = item.substr(0, kLabelNameWidth);
  // Takes off the padding so that the name compares equal to the table's. For a name of blanks
  // only, npos + 1 wraps to 0 and the name becomes empty.
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  // The computer name needs its own test since the loop cannot find it; the up-time and unknown
  // names stay Fixed.
  LineKind kind = name == kComputerName ? LineKind::Identifier : LineKind::Fixed;
  for (const ProviderLine& line : kProviderLines) {
    if (line.name == name) kind = line.kind;
  }
  // The label keeps its padding and "= ", so label and value joined give the item back unchanged.
  return {std::string(item.substr(0, kLabelWidth)), std::string(item.substr(kLabelWidth)), kind};
}

// Whole minutes, halves to even: 150000 ms is 2.5 and gives "2 Minutes", 210000 ms is 3.5 and
// gives "4 Minutes".
std::string upTimeText(std::uint64_t millisecondsSinceBoot) {
  double minutes = static_cast<double>(millisecondsSinceBoot) / 1000.0 / 60.0;
  return decimal(static_cast<std::uint64_t>(roundHalfToEven(minutes))) + " Minutes";
}

// Leaves the name, a NUL and the remaining blanks in MachineName; if the name cannot be had, it
// holds 16 blanks and no NUL.
void NameOfTheComputer(ComputerAndAccount& computer, std::string& MachineName) {
  MachineName.assign(kComputerNameBuffer, ' ');
  auto name = computer.computerName();
  if (!name) return;
  // The name and its terminator overwrite the blanks; a longer Linux name is kept whole.
  std::string shown = visibleText(std::move(*name));
  // With a name of 4 characters, 5 blanks are replaced and the length stays 16; with one of 20,
  // all 16 are replaced by 21 characters. The NUL is added as a char, since a "\0" literal would
  // append nothing.
  MachineName.replace(0, std::min(shown.size() + 1, MachineName.size()), shown + '\0');
}

void TAB1INFOS(ListBox& List1, std::unique_ptr<GetInfomation>& provider, std::string& computerName,
               const ComputerProfileServices& services, const DebugLog& log) {
  // Must come before the table's rows, which call the provider. If the constructor throws, the
  // assignment does not happen and the pointer keeps what it held.
  runStep(log, "computer profile provider", [&] {
    provider = std::make_unique<GetInfomation>(services.locale, services.environment,
                                               services.systemFolder, services.files,
                                               services.toolkit, log);
  });

  runStep(log, "computer up-time", [&] {
    // Milliseconds in 64 bits: the 32-bit tick count would start again at 0 after 49.7 days.
    auto milliseconds = services.uptime.millisecondsSinceBoot();
    // Throwing here skips addItem, so a failed reading gives no up-time line at all.
    if (!milliseconds) throw std::runtime_error(milliseconds.error().message);
    List1.addItem(profileLabel(kUpTimeName) + upTimeText(*milliseconds));
  });

  runStep(log, "computer name", [&] {
    NameOfTheComputer(services.computerAndAccount, computerName);
    std::string_view name(computerName);
    // Cuts at the NUL to drop the blanks behind it. Without a NUL, find returns npos and the line
    // shows the 16 blanks, so this line is added even when the name is missing.
    List1.addItem(profileLabel(kComputerName) + std::string(name.substr(0, name.find('\0'))));
  });

  for (const ProviderLine& line : kProviderLines) {
    runStep(log, line.name, [&] {
      // Handled before the provider is tested, so the separator is added even without one. It gets
      // no label, which is why profileReportLine returns it whole.
      if (line.value == nullptr) {
        List1.addItem(std::string(line.name));
        return;
      }
      if (!provider) throw std::runtime_error("no provider");
      // The getter runs before addItem, so one that throws adds no line. unique_ptr has no ->*
      // operator, hence get().
      List1.addItem(profileLabel(line.name) + (provider.get()->*line.value)());
    });
  }
}

}  // namespace profiler
