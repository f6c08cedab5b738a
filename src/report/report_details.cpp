#include "report/report_details.h"

#include "common/number_format.h"
#include "common/sha256.h"
#include "report/report_banner.h"
#include "report/report_labels.h"

namespace profiler {
namespace {

// Fixed for good: a different salt would give every machine a new key.
constexpr std::string_view kMachineKeySalt = "Veldmark Computer Profiler machine key 1\n";

std::string fourDigits(int value) {
  const int shown = value < 0 ? 0 : value % 10000;
  return twoDigits(shown / 100) + twoDigits(shown % 100);
}

}  // namespace

std::string iso8601(const LocalTime& time) {
  const int offset = time.utcOffsetMinutes;
  const int distance = offset < 0 ? -offset : offset;
  std::string text = fourDigits(time.date.year);
  text.append("-").append(twoDigits(time.date.month)).append("-").append(twoDigits(time.date.day));
  text.append("T").append(twoDigits(time.hour)).append(":").append(twoDigits(time.minute));
  text.append(":").append(twoDigits(time.second));
  text.push_back(offset < 0 ? '-' : '+');
  text.append(twoDigits(distance / 60)).append(":").append(twoDigits(distance % 60));
  return text;
}

std::string machineKey(std::string_view machineIdentifier) {
  std::string salted(kMachineKeySalt);
  salted.append(machineIdentifier);
  return sha256Hex(salted);
}

void writeReportDetails(const ReportDetails& details, const ReportLineSink& print) {
  auto line = [&](std::string_view label, std::string_view value) {
    print(fixedLine(std::string(label) + std::string(value)));
  };
  print(fixedLine(framedBanner(banner::kReportDetails)));
  line(label::kProgram, kProgramName);
  line(label::kRelease, details.release);
  line(label::kPlatform, details.platform.value_or(""));
  line(label::kPlatformVersion, details.platformVersion.value_or(""));
  line(label::kWritten, iso8601(details.written));
  line(label::kReportFormat, decimal(static_cast<std::uint64_t>(kReportFormatVersion)));
  if (details.hidden) return;
  line(label::kMachineKey, details.machineIdentifier ? machineKey(*details.machineIdentifier) : "");
}

}  // namespace profiler
