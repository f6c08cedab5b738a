#include "sysinfo/system_info_values.h"

#include "common/number_format.h"
#include "common/value_format.h"
#include "common/visible_text.h"
#include "platform/display/display.h"
#include "platform/environment/environment.h"
#include "platform/machine_setup/machine_setup.h"
#include "platform/memory_and_os_version/memory_and_os_version.h"
#include "sysinfo/network_addresses.h"
#include "toolkit/toolkit.h"

namespace profiler {
namespace {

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

// The values below come from the machine: each shows its control characters, never writes them.
std::string machineText(const Expected<std::string>& value, std::string_view what,
                        const DebugLog& log) {
  if (!value && log) log(std::string(what) + ": " + value.error().message);
  return visibleText(value.valueOr(""));
}

std::string machineCount(const Expected<std::uint64_t>& value, std::string_view what,
                         const DebugLog& log) {
  if (!value && log) log(std::string(what) + ": " + value.error().message);
  return value ? decimal(*value) : std::string();
}

std::string environmentText(Environment& environment, std::string_view name, const DebugLog& log) {
  Expected<std::string> value = environment.get(name);
  if (!value && log) log(std::string(name) + ": " + value.error().message);
  return visibleText(value.valueOr(""));
}

}  // namespace

std::string screenResolutionText(const DisplayMode& mode) {
  return formatAt(decimal(static_cast<std::uint64_t>(mode.width)), "@@@@") + " x " +
         formatAt(decimal(static_cast<std::uint64_t>(mode.height)), "@@@@") + "  " +
         formatAt(colourName(mode.bitsPerPixel), "@@@@@@@@@@@@@  ") +
         formatAt(decimal(static_cast<std::uint64_t>(mode.refreshHz)), "@@@ Hz");
}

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

std::string memoryText(std::uint64_t bytes, const NumberSeparators& separators) {
  return formatShortest15(static_cast<double>(bytes) / 1024.0, separators.decimalSeparator) + " KB";
}

std::string pagingFileText(std::uint64_t bytes, const NumberSeparators& separators) {
  return formatGrouped(roundedKilobytes(bytes), separators.thousandsSeparator) + " Kbyte";
}

void WriteSystemInfoValues(const SystemInfoLabels& labels, const SystemInfoSources& sources,
                           const ReportLineSink& printReportLine, const DebugLog& log) {
  const SystemInfoLabels& l = labels;
  // Each value is worked out in one step and written in another, so that a value that fails
  // still gets its line, carrying the label's previous text.
  auto write = [&](std::string_view lineLabel, const Label& label,
                   LineKind kind = LineKind::Fixed) {
    runStep(log, lineLabel, [&] {
      std::string value = label.caption();
      // The fixed text of a failed WAN fetch names no address.
      if (value == kWanFailureText) kind = LineKind::Fixed;
      printReportLine({std::string(lineLabel) + "\t", std::move(value), kind});
    });
  };

  runStep(log, "processor", [&] {
    l.processorlbl.setCaption(machineText(sources.setup.processorName(), "processor", log));
  });
  write("Processor:", l.processorlbl);

  runStep(log, "number of processors", [&] {
    l.numberofprocessorslbl.setCaption(
        environmentText(sources.environment, "Number_Of_Processors", log));
  });
  write("Number of Processors:", l.numberofprocessorslbl);

  runStep(log, "system drive", [&] {
    l.systemdrivelbl.setCaption(environmentText(sources.environment, "SystemDrive", log));
  });
  write("System Drive:", l.systemdrivelbl, LineKind::FreeText);

  runStep(log, "WAN address", [&] {
    // Without a text the label keeps what it showed.
    if (std::optional<std::string> wan = sources.fetchWanAddress()) {
      l.wanIPADDRESSlbl.setCaption(*wan);
    } else if (log) {
      log("WAN address: the saved page could not be read");
    }
  });
  write("WAN IP Address:", l.wanIPADDRESSlbl, LineKind::Identifier);

  runStep(log, "LAN address", [&] { l.networkipaddresslBl.setCaption(sources.fetchLanAddress()); });
  write("LAN IP Address:", l.networkipaddresslBl, LineKind::Identifier);

  runStep(log, "screen resolution", [&] {
    std::optional<DisplayMode> mode;
    if (Expected<DisplayMode> asked = sources.display.currentMode()) {
      mode = *asked;
    } else if (log) {
      log("screen resolution: " + asked.error().message);
    }
    l.ScreenResolutionLBL.setCaption(mode ? screenResolutionText(*mode)
                                          : std::string(kScreenResolutionError));
  });
  write("Screen Resolution:", l.ScreenResolutionLBL);

  runStep(log, "operating system", [&] {
    Expected<OsVersion> version = sources.systemMetrics.osVersion();
    if (!version) {
      if (log) log("operating system: " + version.error().message);
      return;
    }
    if (std::optional<std::string> text = operatingSystemText(*version)) {
      l.WinOSlbl.setCaption(*text);
    }
  });
  write("Operating System:", l.WinOSlbl);

  runStep(log, "physical memory", [&] {
    Expected<MemoryStatus> memory = sources.systemMetrics.memory();
    if (!memory) {
      if (log) log("physical memory: " + memory.error().message);
      return;
    }
    l.ramlbl.setCaption(memoryText(memory->totalPhys, sources.separators));
    l.ramfreelbl.setCaption(memoryText(memory->availPhys, sources.separators));
  });
  write("Total RAM:", l.ramlbl);
  write("Free RAM:", l.ramfreelbl);

  runStep(log, "paging file", [&] {
    Expected<MemoryStatus> memory = sources.systemMetrics.memory();
    if (!memory) {
      if (log) log("paging file: " + memory.error().message);
      return;
    }
    l.totalpagingfilelbl.setCaption(pagingFileText(memory->totalPageFile, sources.separators));
    l.freepagingfilelbl.setCaption(pagingFileText(memory->availPageFile, sources.separators));
  });
  write("Total Paging File Size:", l.totalpagingfilelbl);
  write("Free Paging File Size:", l.freepagingfilelbl);

  runStep(log, "DirectX version", [&] { l.DXVERSIONlbl.setCaption(sources.directXVersion()); });

  runStep(log, "printer", [&] {
    l.printerlbl.setCaption(machineText(sources.setup.defaultPrinter(), "printer", log));
  });
  runStep(log, "running programs", [&] {
    l.runningprogramslbl.setCaption(
        machineCount(sources.setup.runningProgramCount(), "running programs", log));
  });

  write("Number of Running Programs:", l.runningprogramslbl);
  write("DirectX Version:", l.DXVERSIONlbl);
  write("Printer:", l.printerlbl, LineKind::FreeText);
}

}  // namespace profiler
