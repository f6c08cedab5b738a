#pragma once
// The Bios Info tab and the report's BIOS section, from the firmware's facts.

#include <cstdint>
#include <string>

#include "platform/firmware/firmware.h"
#include "report/report_line.h"
#include "toolkit/toolkit.h"

namespace profiler {

/// The text of a BiosCharacteristics value; values above 39 get "reserved for BIOS vendor (n)"
/// up to 47 and "reserved for system vendor (n)" above, negative ones "unknown (n)".
std::string biosCharacteristicText(std::int64_t value);

/// The text of a SoftwareElementState value; empty for values outside 0 to 3.
std::string softwareElementStateText(std::int64_t value);

/// The CIM date-time text Windows gives a BIOS release date: "YYYYMMDD000000.000000+000".
std::string cimDateText(const BiosDate& date);

/// The status text Windows gives a BIOS ("OK", "Pred Fail" ...).
std::string biosStatusText(BiosStatus status);

/// Appends the rows of every BIOS the firmware lists to ListView1 (prepared by the caller) and
/// writes a "label<TAB>value" report line after each row. A firmware that cannot be asked adds
/// nothing.
void BiosListing(ListView& ListView1, Firmware& firmware, const ReportLineSink& printReportLine);

}  // namespace profiler
