#pragma once
// The Mixer tab: the device kind in cboDevMode, the device in cboDev, and the listing of the
// chosen device's mixer lines in ListM.

#include <cstdint>
#include <optional>
#include <string>

#include "audio/win_mixer.h"
#include "report/report_line.h"
#include "toolkit/toolkit.h"

namespace profiler {

/// The device-kind code of an item of cboDevMode ("WaveIn", "WaveOut", "MidiIn", "MidiOut",
/// "Mixer"); nothing for any other index.
std::optional<std::int32_t> deviceKindOfMode(int index);

struct MixerPanel {
  ComboBox& cboDevMode;
  ComboBox& cboDev;
  ListBox& ListM;
  Toolkit& toolkit;  ///< for the message box
  std::string applicationTitle;
};

/// A line of ListM as a report line: the names of the mixer's lines are the machine's free text,
/// everything else (the captions, the numbers, the words) is fixed.
ReportLine mixerReportLine(std::string_view item);

/// cboDevMode's click: takes the chosen kind, lists its devices in cboDev and selects the first,
/// which opens it through cboDev's click.
void cboDevModeClick(MixerPanel& panel, clsWinMixer& mixer, std::int32_t& curDevMode);

/// cboDev's click: opens the chosen device's mixer and lists it, or says it cannot.
void cboDevClick(MixerPanel& panel, clsWinMixer& mixer, std::int32_t curDevMode);

/// Rebuilds ListM from the open mixer's destinations and their sources.
void MixerListing(ListBox& ListM, clsWinMixer& mixer);

}  // namespace profiler
