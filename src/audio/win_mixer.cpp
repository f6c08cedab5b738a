/*
 * Wraps the multimedia service behind plain integers, strings and Booleans, turning each failed
 * query into a fixed value. The members share one handle, hMixer, where 0 means no mixer is open;
 * DeviceOpen sets it and the line members need it. A line member first fetches its line by index,
 * then looks up the mute, volume or selector control on it, then reads or writes that control's
 * values. Destination and source members differ only in how they fetch the line and share the mute
 * and volume helpers.
 */
#include "audio/win_mixer.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "common/text_trim.h"
#include "common/visible_text.h"

namespace profiler {
namespace {

bool isDeviceKind(std::int32_t code) {
  switch (static_cast<std::uint32_t>(code)) {
    case device_kind::kMixer:
    case device_kind::kWaveOut:
    case device_kind::kWaveIn:
    case device_kind::kMidiOut:
    case device_kind::kMidiIn:
      return true;
    default:
      return false;
  }
}

/// Nearest integer, an exact half going to the even neighbour.
double roundHalfEven(double value) {
  double lower = std::floor(value);
  double fraction = value - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Converting a double outside the int32 range is undefined behaviour, so both ends are cut off
// before the cast. The negated comparison also sends NaN to the minimum.
std::int32_t clampToInt32(double value) {
  if (!(value > std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// Values above 2147483647 come out negative, so the tests for fewer than one control in
// SourceSelected turn those away as well.
std::int32_t asInt32(std::uint32_t value) { return static_cast<std::int32_t>(value); }

/// A channel number the line has, or -1 for all of them; anything else is the caller's error.
void checkChannel(std::int32_t Channel, std::size_t channelCount) {
  // The sign is tested before the cast to size_t, where a negative number would become a huge one.
  // With two channels, -1, 0 and 1 pass and 2 throws.
  if (Channel < -1 || (Channel >= 0 && static_cast<std::size_t>(Channel) >= channelCount)) {
    throw std::out_of_range("channel out of range");
  }
}

}  // namespace

clsWinMixer::clsWinMixer(Multimedia& multimedia) : multimedia_(multimedia) {}

clsWinMixer::~clsWinMixer() { DeviceClose(); }

std::string clsWinMixer::StripNull(std::string_view text) {
  // When there is no NUL, find returns npos and substr keeps the whole text.
  return trimBlanks(text.substr(0, text.find('\0')));
}

// ---- Devices ---------------------------------------------------------------------------------

std::int32_t clsWinMixer::DeviceCount(std::int32_t devmode) {
  if (!isDeviceKind(devmode)) return 0;
  return asInt32(multimedia_.deviceCount(static_cast<std::uint32_t>(devmode)));
}

std::string clsWinMixer::DeviceName(std::int32_t Index, std::int32_t devmode) {
  if (!isDeviceKind(devmode)) return {};
  auto name = multimedia_.deviceName(static_cast<std::uint32_t>(devmode),
                                     static_cast<std::uint32_t>(Index));
  if (!name) return {};
  // Blanks stay here, unlike in the line names, which go through StripNull.
  return visibleText(name->substr(0, name->find('\0')));
}

bool clsWinMixer::DeviceOpen(std::int32_t devid, std::int32_t openas) {
  // The old mixer is closed even if the new one then fails to open, so a failed call leaves no
  // mixer open.
  DeviceClose();
  auto opened =
      multimedia_.openMixer(static_cast<std::uint32_t>(devid), static_cast<std::uint32_t>(openas));
  hMixer = opened ? *opened : 0;
  return hMixer != 0;
}

void clsWinMixer::DeviceClose() {
  if (hMixer == 0) return;
  multimedia_.closeMixer(hMixer);
  // Clearing the handle makes a second call harmless, which the destructor relies on after an
  // explicit DeviceClose.
  hMixer = 0;
}

// ---- Lines -----------------------------------------------------------------------------------

Expected<MixerLine> clsWinMixer::destinationLine(std::int32_t destination) {
  // Line members without their own check for an open mixer get their failure value through this
  // error.
  if (hMixer == 0) return failure(ErrorKind::Failed, "no mixer open");
  return multimedia_.destinationLine(hMixer, static_cast<std::uint32_t>(destination));
}

Expected<MixerLine> clsWinMixer::sourceLine(std::int32_t destination, std::int32_t source) {
  if (hMixer == 0) return failure(ErrorKind::Failed, "no mixer open");
  return multimedia_.sourceLine(hMixer, static_cast<std::uint32_t>(destination),
                                static_cast<std::uint32_t>(source));
}

std::int32_t clsWinMixer::DestinationCount() {
  if (hMixer == 0) return -1;
  auto count = multimedia_.destinationCount(hMixer);
  return count ? asInt32(*count) : -1;
}

std::int32_t clsWinMixer::SourceCount(std::int32_t destination) {
  auto line = destinationLine(destination);
  // A destination's connections are its sources, so valid source indexes run from 0 to this count
  // less one.
  return line ? asInt32(line->connections) : -1;
}

std::string clsWinMixer::DestinationName(std::int32_t Index) {
  auto line = destinationLine(Index);
  return line ? visibleText(StripNull(line->name)) : std::string();
}

std::string clsWinMixer::SourceName(std::int32_t destination, std::int32_t Index) {
  auto line = sourceLine(destination, Index);
  return line ? visibleText(StripNull(line->name)) : std::string();
}

std::int32_t clsWinMixer::DestinationChannels(std::int32_t destination) {
  auto line = destinationLine(destination);
  return line ? asInt32(line->channels) : -1;
}

std::int32_t clsWinMixer::SourceChannels(std::int32_t destination, std::int32_t Index) {
  auto line = sourceLine(destination, Index);
  return line ? asInt32(line->channels) : -1;
}

std::int32_t clsWinMixer::DestinationType(std::int32_t Index) {
  auto line = destinationLine(Index);
  return line ? asInt32(line->componentType) : -1;
}

std::int32_t clsWinMixer::SourceType(std::int32_t destination, std::int32_t Index) {
  auto line = sourceLine(destination, Index);
  return line ? asInt32(line->componentType) : -1;
}

// ---- Mute ------------------------------------------------------------------------------------

bool clsWinMixer::lineMute(const Expected<MixerLine>& line) {
  // An unreadable line, a missing mute control and a failed read all count as muted. The case of
  // no mixer must be settled by the callers, since it would arrive here as a failed line too.
  if (!line) return true;
  auto control = multimedia_.lineControl(hMixer, line->lineId, control_type::kMute, 1);
  if (!control) return true;
  auto values = multimedia_.controlValues(hMixer, {control->controlId, 1, 0});
  if (!values || values->empty()) return true;
  return values->front() != 0;
}

void clsWinMixer::setLineMute(const Expected<MixerLine>& line, bool muted) {
  if (!line) return;
  auto control = multimedia_.lineControl(hMixer, line->lineId, control_type::kMute, 1);
  if (!control) return;
  // One value is written for the whole line, not one for each channel.
  multimedia_.setControlValues(hMixer, {control->controlId, 1, 0}, {muted ? 1 : 0});
}

bool clsWinMixer::DestinationMute(std::int32_t Index) {
  // Without this check destinationLine would fail and lineMute would answer true instead of false.
  if (hMixer == 0) return false;
  return lineMute(destinationLine(Index));
}

void clsWinMixer::DestinationMute(std::int32_t Index, bool blnVal) {
  if (hMixer == 0) return;
  setLineMute(destinationLine(Index), blnVal);
}

bool clsWinMixer::SourceMute(std::int32_t destination, std::int32_t Index) {
  if (hMixer == 0) return false;
  return lineMute(sourceLine(destination, Index));
}

void clsWinMixer::SourceMute(std::int32_t destination, std::int32_t Index, bool blnVal) {
  if (hMixer == 0) return;
  setLineMute(sourceLine(destination, Index), blnVal);
}

// ---- Volume ----------------------------------------------------------------------------------

std::int32_t clsWinMixer::lineVolume(const Expected<MixerLine>& line, std::int32_t Channel) {
  if (!line) return -1;
  auto control = multimedia_.lineControl(hMixer, line->lineId, control_type::kVolume, 1);
  if (!control) return -1;
  // The bounds are widened to double before subtracting, so that far-apart bounds cannot overflow
  // an int32.
  const double range = double(control->maximum) - double(control->minimum);
  // Equal bounds leave no range to take a percent of.
  if (range == 0) return -1;
  auto values = multimedia_.controlValues(hMixer, {control->controlId, line->channels, 0});
  if (!values || values->size() < line->channels) return -1;
  // The channel is checked only once the values are there, so a line without a readable volume
  // gives -1 even for a bad channel, and only a working one throws.
  checkChannel(Channel, line->channels);
  auto percent = [&](std::int32_t v) { return clampToInt32(roundHalfEven(v / range * 100)); };
  if (Channel != -1) return percent((*values)[Channel]);
  // Starting from 0 means the largest channel is never reported below 0, while a single channel's
  // percent is returned as it is.
  std::int32_t largest = 0;
  for (std::size_t k = 0; k < line->channels; ++k) {
    std::int32_t p = percent((*values)[k]);
    if (p > largest) largest = p;
  }
  return largest;
}

void clsWinMixer::setLineVolume(const Expected<MixerLine>& line, std::int32_t Channel,
                                std::int32_t lngPercent) {
  if (!line) return;
  auto control = multimedia_.lineControl(hMixer, line->lineId, control_type::kVolume, 1);
  if (!control) return;
  const double range = double(control->maximum) - double(control->minimum);
  if (range == 0) return;
  ControlDetailsRequest request{control->controlId, line->channels, 0};
  // The current values are read first because the write covers all channels: changing one must
  // hand the others back unchanged. If the read fails, nothing is written.
  auto values = multimedia_.controlValues(hMixer, request);
  if (!values || values->size() < line->channels) return;
  checkChannel(Channel, line->channels);
  // With bounds 0 and 65535, 50 percent is 32767.5, which rounds to the even neighbour 32768;
  // lineVolume reads that back as 50.
  const std::int32_t n =
      clampToInt32(roundHalfEven((lngPercent / 100.0 + control->minimum) * range));
  // Drops surplus values so that the list matches the channel count in the request.
  values->resize(line->channels);
  if (Channel == -1) {
    for (auto& v : *values) v = n;
  } else {
    (*values)[Channel] = n;
  }
  multimedia_.setControlValues(hMixer, request, *values);
}

std::int32_t clsWinMixer::DestinationVolume(std::int32_t Index, std::int32_t Channel) {
  if (hMixer == 0) return -1;
  return lineVolume(destinationLine(Index), Channel);
}

// The number of arguments picks the overload: three write here, while three given to SourceVolume
// read, because its first one is the destination.
void clsWinMixer::DestinationVolume(std::int32_t Index, std::int32_t Channel,
                                    std::int32_t lngPercent) {
  if (hMixer == 0) return;
  setLineVolume(destinationLine(Index), Channel, lngPercent);
}

std::int32_t clsWinMixer::SourceVolume(std::int32_t destination, std::int32_t Index,
                                       std::int32_t Channel) {
  if (hMixer == 0) return -1;
  return lineVolume(sourceLine(destination, Index), Channel);
}

void clsWinMixer::SourceVolume(std::int32_t destination, std::int32_t Index, std::int32_t Channel,
                               std::int32_t lngPercent) {
  if (hMixer == 0) return;
  setLineVolume(sourceLine(destination, Index), Channel, lngPercent);
}

// ---- Source selection ------------------------------------------------------------------------
// The destination's selector holds one item per source, in reverse: item j belongs to source
// SourceCount - 1 - j. The lookup offers as many control records as the line has controls; only
// the first is filled, and a zeroed record never counts as a selector.

namespace {

// A selector with more items than any sound card has sources is a broken answer, not a list to
// allocate.
constexpr std::uint32_t kMostSelectorItems = 0x10000;

bool isSelector(const MixerControl& control) {
  // All bits of kMux must be set, not just some. The item limit is checked here because both
  // callers size a list by that count.
  return (control.controlType & control_type::kMux) == control_type::kMux &&
         control.multipleItems <= kMostSelectorItems;
}

}  // namespace

bool clsWinMixer::SourceSelected(std::int32_t destination, std::int32_t Index) {
  if (hMixer == 0) return true;
  auto line = destinationLine(destination);
  if (!line) return true;
  if (asInt32(line->controls) < 1) return false;
  auto control = multimedia_.lineControl(hMixer, line->lineId, control_type::kMux, line->controls);
  if (!control || !isSelector(*control)) return false;

  const std::uint32_t items = control->multipleItems;
  auto values = multimedia_.controlValues(hMixer, {control->controlId, 1, items})
                    .valueOr(std::vector<std::int32_t>{});
  // A failed or short read is filled up with zeros, so indexing stays in range and the missing
  // items count as not selected.
  values.resize(items, 0);
  bool selected = false;
  for (std::uint32_t j = 0; j < items; ++j) {
    // With four sources, source 1 is matched by item 4 - 1 - 1 = 2. If SourceCount fails with -1,
    // the right side is negative for an Index of 0 or more and no item matches.
    if (asInt32(j) == SourceCount(destination) - Index - 1) {
      selected = values[j] == 1;
      break;
    }
  }
  return selected;
}

void clsWinMixer::SourceSelected(std::int32_t destination, std::int32_t Index, bool /*blnVal*/) {
  if (hMixer == 0) return;
  auto line = destinationLine(destination);
  if (!line || asInt32(line->controls) < 1) return;
  auto control = multimedia_.lineControl(hMixer, line->lineId, control_type::kMux, line->controls);
  if (!control || !isSelector(*control)) return;

  const std::uint32_t items = control->multipleItems;
  ControlDetailsRequest request{control->controlId, 1, items};
  auto values = multimedia_.controlValues(hMixer, request).valueOr(std::vector<std::int32_t>{});
  values.resize(items, 0);
  for (std::uint32_t j = 0; j < items; ++j) {
    // The same reversed order as in the reader: with four sources and Index 1, j + 1 must be 3, so
    // item 2 gets 1 and the others 0.
    values[j] = asInt32(j) + 1 == SourceCount(destination) - Index ? 1 : 0;
  }
  multimedia_.setControlValues(hMixer, request, values);
}

}  // namespace profiler
