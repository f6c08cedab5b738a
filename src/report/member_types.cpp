#include "report/member_types.h"

#include <charconv>

#include "common/number_format.h"
#include "report/bios_labels.h"
#include "report/computer_profile_labels.h"
#include "report/report_labels.h"

namespace profiler::report_text {
namespace {

struct Typed {
  Reader reader;
  std::string_view label;
  MemberType type;
};

std::string_view withoutColon(std::string_view caption) {
  return caption.ends_with(':') ? caption.substr(0, caption.size() - 1) : caption;
}
std::string_view withoutTab(std::string_view caption) {
  return withoutColon(caption.ends_with('\t') ? caption.substr(0, caption.size() - 1) : caption);
}

namespace profile = label::profile;
namespace bios = label::bios;
using enum MemberType;

// Only the labels whose values are no text; every other member is a string.
const Typed kTyped[] = {
    {Reader::Profile, profile::kComputerUpTime, Minutes},
    {Reader::Profile, profile::kLeadingZerosForDecimal, Count},
    {Reader::Profile, profile::kNumberFractionalDigits, Count},
    {Reader::Profile, profile::kNegativeSignPosition, Count},
    {Reader::Profile, profile::kPositiveSignPosition, Count},
    {Reader::SystemInfo, withoutColon(label::kNumberOfProcessors), Count},
    {Reader::SystemInfo, withoutColon(label::kRunningPrograms), Count},
    {Reader::SystemInfo, withoutColon(label::kTotalRam), Size},
    {Reader::SystemInfo, withoutColon(label::kFreeRam), Size},
    {Reader::SystemInfo, withoutColon(label::kTotalPagingFile), Size},
    {Reader::SystemInfo, withoutColon(label::kFreePagingFile), Size},
    {Reader::Processes, "Total Processes", Count},
    {Reader::Bios, bios::kPrimaryBIOS, Boolean},
    {Reader::Bios, bios::kSMBIOSPresent, Boolean},
    {Reader::Bios, bios::kSMBIOSMajorVersion, Count},
    {Reader::Bios, bios::kSMBIOSMinorVersion, Count},
    {Reader::Bios, bios::kInstallableLanguages, Count},
    {Reader::Bios, bios::kReleaseDate, WmiDate},
    {Reader::Mixer, label::kType, Count},
    {Reader::Mixer, withoutColon(label::kVolume.substr(0, label::kVolume.size() - 1)), Count},
    {Reader::Mixer, withoutColon(label::kChannels.substr(0, label::kChannels.size() - 1)), Count},
    {Reader::Mixer, withoutColon(label::kMuted.substr(0, label::kMuted.size() - 1)), Boolean},
    {Reader::Mixer, withoutColon(label::kSelected.substr(0, label::kSelected.size() - 1)), Boolean},
    {Reader::Details, withoutTab(label::kReportFormat), Count},
};

std::optional<std::int64_t> wholeNumber(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::optional<unsigned> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

}  // namespace

MemberType memberType(Reader reader, std::string_view label) {
  for (const Typed& typed : kTyped) {
    if (typed.reader == reader && typed.label == label) return typed.type;
  }
  return Text;
}

std::optional<std::uint64_t> sizeInBytes(std::string_view text,
                                         const ReportSeparators& separators) {
  std::string_view number;
  for (std::string_view unit : {std::string_view(" KB"), std::string_view(" Kbyte")}) {
    if (text.ends_with(unit)) number = text.substr(0, text.size() - unit.size());
  }
  if (number.empty()) return std::nullopt;
  // The whole kilobytes, the report's thousands separator between groups, and a fraction after
  // its decimal separator.
  // Views of the report's own separators (value_or would give a temporary).
  const std::string_view decimal = separators.decimal ? *separators.decimal : std::string_view();
  const std::string_view thousands =
      separators.thousands ? *separators.thousands : std::string_view();
  std::uint64_t whole = 0, fraction = 0, scale = 1;
  bool inFraction = false, digits = false;
  for (std::size_t at = 0; at < number.size();) {
    const char c = number[at];
    if (c >= '0' && c <= '9') {
      const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
      if (inFraction) {
        if (scale < 1000000000000ULL) fraction = fraction * 10 + digit, scale *= 10;
      } else {
        if (whole > (UINT64_MAX / 1024 - digit) / 10) return std::nullopt;
        whole = whole * 10 + digit;
      }
      digits = true;
      ++at;
    } else if (!decimal.empty() && !inFraction && number.substr(at).starts_with(decimal)) {
      inFraction = true;
      at += decimal.size();
    } else if (!thousands.empty() && !inFraction && digits &&
               number.substr(at).starts_with(thousands)) {
      at += thousands.size();
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  // Half a byte and more rounds up: the text had at most 15 digits in all.
  return whole * 1024 + (fraction * 1024 * 2 + scale) / (2 * scale);
}

std::optional<std::uint64_t> minutesInSeconds(std::string_view text) {
  constexpr std::string_view kUnit = " Minutes";
  if (!text.ends_with(kUnit)) return std::nullopt;
  const std::optional<std::int64_t> minutes =
      wholeNumber(text.substr(0, text.size() - kUnit.size()));
  if (!minutes || *minutes < 0 || *minutes > INT64_MAX / 60) return std::nullopt;
  return static_cast<std::uint64_t>(*minutes) * 60;
}

std::optional<std::string> wmiDateAsIso8601(std::string_view text) {
  // CIM_DATETIME: yyyymmddHHMMSS.mmmmmmsUUU, the offset from UTC in minutes.
  if (text.size() != 25 || text[14] != '.' || (text[21] != '+' && text[21] != '-')) {
    return std::nullopt;
  }
  const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 4, 2), day = digitsAt(text, 6, 2),
             hour = digitsAt(text, 8, 2), minute = digitsAt(text, 10, 2),
             second = digitsAt(text, 12, 2), offset = digitsAt(text, 22, 3);
  if (!year || !month || !day || !hour || !minute || !second || !offset || !digitsAt(text, 15, 6) ||
      *month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
      *second > 60 || *offset > 14 * 60) {
    return std::nullopt;
  }
  std::string iso(text.substr(0, 4));
  iso.append("-").append(text.substr(4, 2)).append("-").append(text.substr(6, 2));
  iso.append("T").append(text.substr(8, 2)).append(":").append(text.substr(10, 2));
  iso.append(":").append(text.substr(12, 2)).push_back(text[21]);
  iso.append(twoDigits(*offset / 60)).append(":").append(twoDigits(*offset % 60));
  return iso;
}

void writeTextOrNull(JsonWriter& json, std::string_view text) {
  if (text.empty()) {
    json.null();
  } else {
    json.text(text);
  }
}

void writeTypedValue(JsonWriter& json, MemberType type, std::string_view label,
                     std::string_view text, const ReportSeparators& separators, bool alone) {
  switch (type) {
    case Text:
      writeTextOrNull(json, text);
      return;
    case Count:
      if (const std::optional<std::int64_t> number = wholeNumber(text)) {
        json.number(*number);
      } else {
        json.null();
      }
      return;
    case Boolean:
      if (text == "True" || text == "False") {
        json.boolean(text == "True");
      } else {
        json.null();
      }
      return;
    case Minutes:
      if (const std::optional<std::uint64_t> seconds = minutesInSeconds(text)) {
        json.number(static_cast<std::int64_t>(*seconds));
      } else {
        json.null();
      }
      return;
    case WmiDate:
      if (const std::optional<std::string> iso = wmiDateAsIso8601(text)) {
        json.text(*iso);
      } else {
        json.null();
      }
      return;
    case Size:
      writeTextOrNull(json, text);
      if (!alone) return;
      json.key(std::string(label) + " Bytes");
      if (const std::optional<std::uint64_t> bytes = sizeInBytes(text, separators);
          bytes && *bytes <= static_cast<std::uint64_t>(INT64_MAX)) {
        json.number(static_cast<std::int64_t>(*bytes));
      } else {
        json.null();
      }
      return;
  }
}

}  // namespace profiler::report_text
