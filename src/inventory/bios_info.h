#pragma once
// The Bios Info tab and the report's BIOS section, from Win32_BIOS.

#include <cstdint>
#include <string>

#include "platform/wmi_query/wmi_query.h"
#include "report/report_line.h"
#include "toolkit/toolkit.h"

namespace profiler {

/// The text of a BiosCharacteristics value; values above 39 get "reserved for BIOS vendor (n)"
/// up to 47 and "reserved for system vendor (n)" above, negative ones "unknown (n)".
std::string biosCharacteristicText(std::int64_t value);

/// The text of a SoftwareElementState value; empty for values outside 0 to 3.
std::string softwareElementStateText(std::int64_t value);

/// Appends the rows of every Win32_BIOS instance to ListView1 (prepared by the caller) and writes
/// a "label<TAB>value" report line after each row. A query that fails adds nothing.
void BiosListing(ListView& ListView1, WmiQuery& wmi, const ReportLineSink& printReportLine);

}  // namespace profiler
