/*
 * Drives the mixer panel: a chosen mode fills the device list, a chosen device is opened and its
 * destinations and sources are written out as text lines. The mode number kept by the caller in
 * curDevMode links the two click handlers, so the mode handler has to run before a device is
 * opened under a new mode. mixerReportLine turns such listing lines into report lines.
 */
#include "audio/mixer_panel.h"

#include "common/number_format.h"
#include "report/report_labels.h"

namespace profiler {
namespace {

std::string word(bool value) { return value ? "True" : "False"; }

std::string detail(std::string_view indent, std::string_view label) {
  return std::string(indent) + std::string(label);
}

}  // namespace

std::optional<std::int32_t> deviceKindOfMode(int index) {
  switch (index) {
    case 0:
      return static_cast<std::int32_t>(device_kind::kWaveIn);
    case 1:
      return static_cast<std::int32_t>(device_kind::kWaveOut);
    case 2:
      return static_cast<std::int32_t>(device_kind::kMidiIn);
    case 3:
      return static_cast<std::int32_t>(device_kind::kMidiOut);
    case 4:
      return static_cast<std::int32_t>(device_kind::kMixer);
    default:
      return std::nullopt;
  }
}

void cboDevModeClick(MixerPanel& panel, clsWinMixer& mixer, std::int32_t& curDevMode) {
  // An index outside 0 to 4, such as -1, keeps the previous mode, and the device list is still
  // rebuilt for it.
  if (auto kind = deviceKindOfMode(panel.cboDevMode.selectedIndex())) curDevMode = *kind;
  mixer.DeviceClose();
  panel.cboDev.clear();
  panel.ListM.clear();
  const std::int32_t count = mixer.DeviceCount(curDevMode);
  // Names go in by device number from 0, because cboDevClick passes the selected position to
  // DeviceOpen as that number.
  for (std::int32_t i = 0; i < count; ++i) panel.cboDev.addItem(mixer.DeviceName(i, curDevMode));
  if (panel.cboDev.count() > 0) panel.cboDev.setSelectedIndex(0);
}

void cboDevClick(MixerPanel& panel, clsWinMixer& mixer, std::int32_t curDevMode) {
  mixer.DeviceClose();
  if (mixer.DeviceOpen(panel.cboDev.selectedIndex(), curDevMode)) {
    MixerListing(panel.ListM, mixer);
  } else {
    panel.toolkit.messageBox(
        {"Couldn't open the device!", panel.applicationTitle, MessageIcon::Exclamation});
  }
}

ReportLine mixerReportLine(std::string_view item) {
  for (std::string_view caption : {label::kDestination, label::kSource}) {
    const std::size_t at = item.find(caption);
    // The caption must be the first thing after the blanks, so a name that merely contains it
    // further on doesn't split the line. The label keeps its indent: 4 blanks and a 12-character
    // caption put valueAt at 16.
    if (at != std::string_view::npos && item.find_first_not_of(' ') == at) {
      const std::size_t valueAt = at + caption.size();
      return {std::string(item.substr(0, valueAt)), std::string(item.substr(valueAt)),
              LineKind::FreeText};
    }
  }
  return fixedLine(std::string(item));
}

// Replaces the list's content with five lines per destination, five per source and a closing
// blank, so a destination with two sources takes 5 + 10 + 1 = 16 lines.
void MixerListing(ListBox& ListM, clsWinMixer& mixer) {
  using label::kChannels, label::kMuted, label::kSelected, label::kVolume;
  using label::kDestinationDetailIndent, label::kSourceDetailIndent, label::kSourceIndent;
  ListM.clear();
  const std::int32_t destinations = mixer.DestinationCount();
  for (std::int32_t d = 0; d < destinations; ++d) {
    ListM.addItem(std::string(label::kDestination) + mixer.DestinationName(d) +
                  std::string(label::kTypeOpen) + decimal(mixer.DestinationType(d)) +
                  std::string(label::kTypeClose));
    ListM.addItem(detail(kDestinationDetailIndent, kVolume) +
                  decimal(mixer.DestinationVolume(d, -1)));
    ListM.addItem(detail(kDestinationDetailIndent, kMuted) + word(mixer.DestinationMute(d)));
    ListM.addItem(detail(kDestinationDetailIndent, kChannels) +
                  decimal(mixer.DestinationChannels(d)));
    // Sets the destination's own details apart from its sources; with no sources, two blank lines
    // follow each other.
    ListM.addItem("");
    const std::int32_t sources = mixer.SourceCount(d);
    for (std::int32_t s = 0; s < sources; ++s) {
      ListM.addItem(std::string(kSourceIndent) + std::string(label::kSource) +
                    mixer.SourceName(d, s) + std::string(label::kTypeOpen) +
                    decimal(mixer.SourceType(d, s)) + std::string(label::kTypeClose));
      ListM.addItem(detail(kSourceDetailIndent, kVolume) + decimal(mixer.SourceVolume(d, s, -1)));
      ListM.addItem(detail(kSourceDetailIndent, kMuted) + word(mixer.SourceMute(d, s)));
      ListM.addItem(detail(kSourceDetailIndent, kSelected) + word(mixer.SourceSelected(d, s)));
      ListM.addItem(detail(kSourceDetailIndent, kChannels) + decimal(mixer.SourceChannels(d, s)));
    }
    ListM.addItem("");
  }
}

}  // namespace profiler
