#include "sysinfo/system_info_values.h"

#include "common/number_format.h"
#include "common/value_format.h"
#include "common/visible_text.h"
#include "platform/display/display.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"
#include "sysinfo/read_once.h"
#include "toolkit/toolkit.h"

namespace profiler {
namespace {

// Depths of 24 and 32 bits share a name; an unlisted depth gives an empty one, and the resolution
// text is still built around it.
std::string colourName(std::uint32_t bitsPerPixel) {
  switch (bitsPerPixel) {
    case 4:
      return "16 Color";
    case 8:
      return "256 Color";
    case 16:
      return "High Color";
    case 24:
    case 32:
      return "True Color";
    default:
      return {};
  }
}

}  // namespace

std::string screenResolutionText(const DisplayMode& mode) {
  return formatAt(decimal(static_cast<std::uint64_t>(mode.width)), "@@@@") + " x " +
         formatAt(decimal(static_cast<std::uint64_t>(mode.height)), "@@@@") + "  " +
         formatAt(colourName(mode.bitsPerPixel), "@@@@@@@@@@@@@  ") +
         formatAt(decimal(static_cast<std::uint64_t>(mode.refreshHz)), "@@@ Hz");
}

// On the 9x platform the minor number alone decides: 10 gives "Windows 98", while an unlisted 5
// gives nothing and so leaves the label alone.
std::optional<std::string> operatingSystemText(const OsVersion& version) {
  switch (version.platform) {
    case OsPlatform::WindowsNT:
      return "Windows NT " + decimal(static_cast<std::uint64_t>(version.major)) + "." +
             decimal(static_cast<std::uint64_t>(version.minor));
    case OsPlatform::Windows9x:
      if (version.minor == 10) return "Windows 98";
      if (version.minor == 0) return "Windows 95";
      if (version.minor == 90) return "Windows Me";
      return std::nullopt;
    case OsPlatform::Linux:
      return visibleText(version.description);
    case OsPlatform::Other:
      return std::nullopt;
  }
  return std::nullopt;
}

// Divides as a double so that part kilobytes survive: 1536 bytes become 1.5, shown as "1.5 KB"
// where the decimal separator is a point.
std::string memoryText(std::uint64_t bytes, const NumberSeparators& separators) {
  return formatShortest15(static_cast<double>(bytes) / 1024.0, separators.decimalSeparator) + " KB";
}

std::string pagingFileText(std::uint64_t bytes, const NumberSeparators& separators) {
  return formatGrouped(roundedKilobytes(bytes), separators.thousandsSeparator) + " Kbyte";
}

void WriteSystemInfoValues(Toolkit& toolkit, const SystemInfoSources& sources,
                           const ReportLineSink& printReportLine, const DebugLog& log) {
  // The four memory rows each ask for the memory status.
  MemoryReadOnce memory(sources.memoryAndOs);
  const SystemInfoSources once{sources.environment,
                               sources.processor,
                               sources.printer,
                               sources.taskbar,
                               memory,
                               sources.display,
                               sources.fetchWanAddress,
                               sources.fetchLanAddress,
                               sources.directXVersion,
                               sources.separators};
  for (const SystemInfoRow& row : systemInfoRows()) {
    Label& label = toolkit.label(row.control);
    // The value is worked out in one step and written in another, so that a value that fails
    // still gets its line, carrying the label's previous text.
    runStep(log, row.step, [&] {
      if (std::optional<std::string> value = row.fetch(once, log)) label.setCaption(*value);
    });
    runStep(log, row.reportLabel, [&] {
      std::string value = label.caption();
      const LineKind kind = shownKind(row, value);
      printReportLine({std::string(row.reportLabel) + "\t", std::move(value), kind});
    });
  }
}

}  // namespace profiler
