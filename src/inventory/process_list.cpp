#include "inventory/process_list.h"

#include <cstdint>
#include <vector>

#include "common/number_format.h"
#include "common/visible_text.h"
#include "report/report_labels.h"

namespace profiler {

void ProcessesListing(ListView& LvW, Label& Processeslbl, ProcessSnapshot& snapshot,
                      const ReportLineSink& printReportLine) {
  LvW.setView(3);
  LvW.clearColumns();
  // Single precision, as the control's width is held.
  const float width = static_cast<float>(LvW.widthTwips());
  LvW.addColumn({"first", "Processes", width / 4 * 3});
  LvW.addColumn({"second", "ID", width - width / 4 * 3});
  LvW.refresh();
  LvW.clearRows();

  std::vector<ProcessEntry> entries;
  if (auto taken = snapshot.take()) entries = std::move(*taken);

  // The count is the number of processes listed: 0 for none, 42 for 42.
  std::int64_t count = 0;
  Processeslbl.setCaption(decimal(count));
  for (ProcessEntry& entry : entries) {
    // Anyone can name a program file: its name shows its control characters, never writes them.
    std::string name = visibleText(std::move(entry.exeFile));
    int row = LvW.addRow("first" + decimal(count), name);
    if (printReportLine) printReportLine(freeTextLine(name));
    LvW.setSubItem(row, 1, decimal(static_cast<std::uint64_t>(entry.processId)));
    ++count;
  }
  Processeslbl.setCaption(decimal(count));
  if (printReportLine)
    printReportLine(fixedLine(std::string(label::kTotalProcesses) + Processeslbl.caption()));
}

}  // namespace profiler
