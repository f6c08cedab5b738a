#include "app/panel_masking.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/control_names.h"
#include "audio/mixer_panel.h"
#include "report/report_line.h"
#include "sysinfo/computer_profile.h"
#include "sysinfo/system_info_rows.h"
#include "toolkit/toolkit.h"

namespace profiler {
namespace {

using ItemKind = ReportLine (*)(std::string_view item);

ReportLine wholeFreeText(std::string_view item) { return freeTextLine(std::string(item)); }

struct ListRule {
  std::string_view name;
  ItemKind kind;
};

// The lists, each read the way the report reads the same lines.
constexpr ListRule kLists[] = {
    {control::kComputerProfileList, profileReportLine},
    {control::kMixerList, mixerReportLine},
    {control::kReleaseIISettings, wholeFreeText},
    {control::kRelease1Settings, wholeFreeText},
};

// The list views whose first column holds the machine's names (programs, mount points); their
// other columns are numbers.
constexpr std::string_view kNameColumnViews[] = {control::kProcessesView, control::kDrivesView};

// The BIOS list view: the property's row text is fixed, the serial number's value names the
// machine, the other values are the firmware's fixed texts.
constexpr std::string_view kBiosView = control::kBiosView;
constexpr std::string_view kSerialNumberRow = "SerialNumber";

std::string masked(const ReportLine& line, const IdentifierMask& hidden) {
  return renderLine(line, &hidden);
}

void maskList(ListBox& list, ItemKind kind, const IdentifierMask& hidden) {
  std::vector<std::string> items;
  bool changed = false;
  for (int i = 0; i < list.count(); ++i) {
    std::string item = list.item(i);
    items.push_back(masked(kind(item), hidden));
    changed = changed || items.back() != item;
  }
  if (!changed) return;
  list.clear();
  for (const std::string& item : items) list.addItem(item);
}

void setIfChanged(ListView& view, int row, int cell, const std::string& before,
                  const std::string& after) {
  if (after == before) return;
  if (cell == 0) {
    view.setRowText(row, after);
  } else {
    view.setSubItem(row, cell, after);
  }
}

}  // namespace

void maskPanels(Toolkit& toolkit, const IdentifierMask& hidden) {
  // The System Info labels are masked as their report lines are.
  for (const SystemInfoRow& row : systemInfoRows()) {
    Label& label = toolkit.label(row.control);
    const std::string caption = label.caption();
    std::string after = masked({{}, caption, shownKind(row, caption)}, hidden);
    if (after != caption) label.setCaption(after);
  }
  for (const ListRule& rule : kLists) maskList(toolkit.listBox(rule.name), rule.kind, hidden);
  for (std::string_view name : kNameColumnViews) {
    ListView& view = toolkit.listView(name);
    for (int row = 0; row < view.rowCount(); ++row) {
      const std::string text = view.rowText(row);
      setIfChanged(view, row, 0, text, masked(freeTextLine(text), hidden));
    }
  }
  ListView& bios = toolkit.listView(kBiosView);
  for (int row = 0; row < bios.rowCount(); ++row) {
    if (bios.rowText(row) != kSerialNumberRow || bios.columnCount() < 2) continue;
    const std::string value = bios.subItem(row, 1);
    setIfChanged(bios, row, 1, value, masked({{}, value, LineKind::Identifier}, hidden));
  }
}

}  // namespace profiler
