#pragma once
// The Processes tab and the report's process section.

#include "platform/process_snapshot/process_snapshot.h"
#include "report/report_line.h"
#include "toolkit/toolkit.h"

namespace profiler {

/// Fills LvW with one row per process (name, id), shows the count in Processeslbl and writes one
/// report line per name and the closing "Total Processes: " line. No snapshot (a null service
/// or a failed one) lists nothing and counts 0.
void ProcessesListing(ListView& LvW, Label& Processeslbl, ProcessSnapshot& snapshot,
                      const ReportLineSink& printReportLine);

}  // namespace profiler
