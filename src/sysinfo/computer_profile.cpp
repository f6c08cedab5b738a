#include "sysinfo/computer_profile.h"

#include <cmath>
#include <stdexcept>

#include "common/number_format.h"
#include "common/visible_text.h"
#include "platform/machine_identity/machine_identity.h"
#include "toolkit/toolkit.h"

namespace profiler {
namespace {

constexpr std::size_t kLabelNameWidth = 26;
constexpr std::size_t kComputerNameBuffer = 16;
constexpr std::string_view kSeparatorLine = "----------------";

using Member = std::string (GetInfomation::*)() const;

struct ProviderLine {
  std::string_view name;
  Member value;  ///< nullptr: the separator line
  LineKind kind = LineKind::Fixed;
};

// Lines 3 to 63, in the order they are appended and the provider is asked.
constexpr ProviderLine kProviderLines[] = {
    {"Current Username", &GetInfomation::GetUSERNAME, LineKind::Identifier},
    {"Country", &GetInfomation::GetCountry},
    {"Language", &GetInfomation::GetLanguage},
    {"System Drive", &GetInfomation::GetSystemDrive, LineKind::FreeText},
    {"Win Dir", &GetInfomation::GetWinDir, LineKind::FreeText},
    {"Windows Temp Dir", &GetInfomation::TempDir, LineKind::FreeText},
    {"Win\\System Dir", &GetInfomation::SystemDir, LineKind::FreeText},
    {kSeparatorLine, nullptr},
    {"Currency", &GetInfomation::GetCurrencySymbol},
    {"Date Separator", &GetInfomation::GetDateSeparator},
    {"Decimal Separator", &GetInfomation::GetDecimalSeparator},
    {"Digit Grouping", &GetInfomation::GetDigitGrouping},
    {"Leading Zeros For Decimal", &GetInfomation::GetLeadingZerosForDecimal},
    {"Long Date Format", &GetInfomation::GetLongDateFormat},
    {"Long Month 1", &GetInfomation::GetLongMonthName1},
    {"Long Month 2", &GetInfomation::GetLongMonthName2},
    {"Long Month 3", &GetInfomation::GetLongMonthName3},
    {"Long Month 4", &GetInfomation::GetLongMonthName4},
    {"Long Month 5", &GetInfomation::GetLongMonthName5},
    {"Long Month 6", &GetInfomation::GetLongMonthName6},
    {"Long Month 7", &GetInfomation::GetLongMonthName7},
    {"Long Month 8", &GetInfomation::GetLongMonthName8},
    {"Long Month 9", &GetInfomation::GetLongMonthName9},
    {"Long Month 10", &GetInfomation::GetLongMonthName10},
    {"Long Month 11", &GetInfomation::GetLongMonthName11},
    {"Long Month 12", &GetInfomation::GetLongMonthName12},
    {"Long Day 1", &GetInfomation::GetLongNameDay1},
    {"Long Day 2", &GetInfomation::GetLongNameDay2},
    {"Long Day 3", &GetInfomation::GetLongNameDay3},
    {"Long Day 4", &GetInfomation::GetLongNameDay4},
    {"Long Day 5", &GetInfomation::GetLongNameDay5},
    {"Long Day 6", &GetInfomation::GetLongNameDay6},
    {"Long Day 7", &GetInfomation::GetLongNameDay7},
    {"Negative Sign", &GetInfomation::GetNegativeSign},
    {"Negative Sign Position", &GetInfomation::GetNegativeSignPosition},
    {"Number Fractional Digits", &GetInfomation::GetNumberOfFractionalDigits},
    {"Positive Sign", &GetInfomation::GetPositiveSign},
    {"Positive Sign Position", &GetInfomation::GetPositiveSignPosition},
    {"Short Date Format", &GetInfomation::GetShortDateFormat},
    {"Short Month 1", &GetInfomation::GetShortMonthName1},
    {"Short Month 2", &GetInfomation::GetShortMonthName2},
    {"Short Month 3", &GetInfomation::GetShortMonthName3},
    {"Short Month 4", &GetInfomation::GetShortMonthName4},
    {"Short Month 5", &GetInfomation::GetShortMonthName5},
    {"Short Month 6", &GetInfomation::GetShortMonthName6},
    {"Short Month 7", &GetInfomation::GetShortMonthName7},
    {"Short Month 8", &GetInfomation::GetShortMonthName8},
    {"Short Month 9", &GetInfomation::GetShortMonthName9},
    {"Short Month 10", &GetInfomation::GetShortMonthName10},
    {"Short Month 11", &GetInfomation::GetShortMonthName11},
    {"Short Month 12", &GetInfomation::GetShortMonthName12},
    {"Short Day 1", &GetInfomation::GetShortNameDay1},
    {"Short Day 2", &GetInfomation::GetShortNameDay2},
    {"Short Day 3", &GetInfomation::GetShortNameDay3},
    {"Short Day 4", &GetInfomation::GetShortNameDay4},
    {"Short Day 5", &GetInfomation::GetShortNameDay5},
    {"Short Day 6", &GetInfomation::GetShortNameDay6},
    {"Short Day 7", &GetInfomation::GetShortNameDay7},
    {"Thousand Separator", &GetInfomation::GetThousandSeparator},
    {"Time Format", &GetInfomation::GetTimeFormat},
    {"Time Separator", &GetInfomation::GetTimeSeparator},
};

constexpr std::string_view kUpTimeName = "Computer Up-Time";
constexpr std::string_view kComputerName = "Computer Name";

double roundHalfToEven(double value) {
  double whole = std::floor(value);
  double fraction = value - whole;
  if (fraction < 0.5) return whole;
  if (fraction > 0.5) return whole + 1;
  return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1;
}

}  // namespace

std::string profileLabel(std::string_view name) {
  std::string label(name);
  if (label.size() < kLabelNameWidth) label.append(kLabelNameWidth - label.size(), ' ');
  return label + "= ";
}

ReportLine profileReportLine(std::string_view item) {
  constexpr std::size_t kLabelWidth = kLabelNameWidth + 2;  // the name's column and "= "
  if (item.size() < kLabelWidth || item.substr(kLabelNameWidth, 2) != "= ") {
    return fixedLine(std::string(item));  // the separator line
  }
  std::string_view name = item.substr(0, kLabelNameWidth);
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  LineKind kind = name == kComputerName ? LineKind::Identifier : LineKind::Fixed;
  for (const ProviderLine& line : kProviderLines) {
    if (line.name == name) kind = line.kind;
  }
  return {std::string(item.substr(0, kLabelWidth)), std::string(item.substr(kLabelWidth)), kind};
}

std::string upTimeText(std::uint64_t millisecondsSinceBoot) {
  double minutes = static_cast<double>(millisecondsSinceBoot) / 1000.0 / 60.0;
  return decimal(static_cast<std::uint64_t>(roundHalfToEven(minutes))) + " Minutes";
}

void NameOfTheComputer(MachineIdentity& identity, std::string& MachineName) {
  MachineName.assign(kComputerNameBuffer, ' ');
  auto name = identity.computerName();
  if (!name) return;
  // The name and its terminator overwrite the blanks; a longer Linux name is kept whole.
  std::string shown = visibleText(std::move(*name));
  MachineName.replace(0, std::min(shown.size() + 1, MachineName.size()), shown + '\0');
}

void TAB1INFOS(ListBox& List1, std::unique_ptr<GetInfomation>& provider, std::string& computerName,
               const ComputerProfileServices& services, const DebugLog& log) {
  runStep(log, "computer profile provider", [&] {
    provider =
        std::make_unique<GetInfomation>(services.locale, services.environment, services.identity,
                                        services.files, services.toolkit, log);
  });

  runStep(log, "computer up-time", [&] {
    // Milliseconds in 64 bits: the 32-bit tick count would start again at 0 after 49.7 days.
    auto milliseconds = services.identity.millisecondsSinceBoot();
    if (!milliseconds) throw std::runtime_error(milliseconds.error().message);
    List1.addItem(profileLabel(kUpTimeName) + upTimeText(*milliseconds));
  });

  runStep(log, "computer name", [&] {
    NameOfTheComputer(services.identity, computerName);
    std::string_view name(computerName);
    List1.addItem(profileLabel(kComputerName) + std::string(name.substr(0, name.find('\0'))));
  });

  for (const ProviderLine& line : kProviderLines) {
    runStep(log, line.name, [&] {
      if (line.value == nullptr) {
        List1.addItem(std::string(line.name));
        return;
      }
      if (!provider) throw std::runtime_error("no provider");
      List1.addItem(profileLabel(line.name) + (provider.get()->*line.value)());
    });
  }
}

}  // namespace profiler
