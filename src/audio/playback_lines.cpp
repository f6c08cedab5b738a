/*
 * Lists the sound devices' names and reads which playing lines of the first mixer are muted or
 * turned down. readPlaybackLines opens that mixer, walks its destinations and the sources under
 * each playing one, and has lineState turn every kept line into a PlaybackLine through muted and
 * volumeAtZero. A query that fails leaves its part out or unset and the walk goes on. The handle
 * stays open for the whole walk and is closed after it.
 */
#include "audio/playback_lines.h"

#include <algorithm>
#include <cstdint>

#include "platform/multimedia/multimedia.h"

namespace profiler {
namespace {

// winmm's component types (MIXERLINE_COMPONENTTYPE_*): the destinations that play sound (digital,
// line, monitor, speakers, headphones), and the wave-out source that programs play through.
bool isPlayingDestination(std::uint32_t type) { return type >= 1 && type <= 5; }
constexpr std::uint32_t kWaveOutSource = 0x1008;

std::optional<bool> muted(Multimedia& multimedia, MixerHandle mixer, const MixerLine& line) {
  auto control = multimedia.lineControl(mixer, line.lineId, control_type::kMute, 1);
  if (!control) return std::nullopt;
  // Asks for one value, where volumeAtZero asks for one per channel.
  auto values = multimedia.controlValues(mixer, {control->controlId, 1, 0, *control});
  if (!values || values->empty()) return std::nullopt;
  return values->front() != 0;
}

std::optional<bool> volumeAtZero(Multimedia& multimedia, MixerHandle mixer, const MixerLine& line) {
  auto control = multimedia.lineControl(mixer, line.lineId, control_type::kVolume, 1);
  // With equal ends every value would count as the bottom, so such a control tells nothing.
  if (!control || control->maximum == control->minimum) return std::nullopt;
  // A line that reports 0 channels is still asked for one value.
  const std::uint32_t channels = std::max<std::uint32_t>(line.channels, 1);
  auto values = multimedia.controlValues(mixer, {control->controlId, channels, 0, *control});
  // all_of is true for an empty range, so an empty answer would otherwise read as volume at zero.
  if (!values || values->empty()) return std::nullopt;
  return std::all_of(values->begin(), values->end(),
                     [&](std::int32_t value) { return value <= control->minimum; });
}

PlaybackLine lineState(Multimedia& multimedia, MixerHandle mixer, const MixerLine& line,
                       std::string destination) {
  // Without a NUL, find gives npos and substr keeps the whole name.
  return {line.name.substr(0, line.name.find('\0')), std::move(destination),
          muted(multimedia, mixer, line), volumeAtZero(multimedia, mixer, line)};
}

}  // namespace

std::vector<std::string> soundDeviceNames(Multimedia& multimedia) {
  std::vector<std::string> names;
  for (std::uint32_t kind : {device_kind::kWaveOut, device_kind::kWaveIn, device_kind::kMixer}) {
    const std::uint32_t count = multimedia.deviceCount(kind);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (auto name = multimedia.deviceName(kind, i)) {
        names.push_back(name->substr(0, name->find('\0')));
      }
    }
  }
  return names;
}

PlaybackLines readPlaybackLines(Multimedia& multimedia) {
  PlaybackLines lines;
  if (multimedia.deviceCount(device_kind::kMixer) == 0) return lines;
  auto mixer = multimedia.openMixer(0, device_kind::kMixer);
  if (!mixer) return lines;
  if (auto name = multimedia.deviceName(device_kind::kMixer, 0)) {
    lines.mixer = name->substr(0, name->find('\0'));
  }
  auto destinations = multimedia.destinationCount(*mixer);
  // A failed count skips the loop but still reaches closeMixer.
  for (std::uint32_t d = 0; destinations && d < *destinations; ++d) {
    auto destination = multimedia.destinationLine(*mixer, d);
    if (!destination || !isPlayingDestination(destination->componentType)) continue;
    PlaybackLine output = lineState(multimedia, *mixer, *destination, {});
    for (std::uint32_t s = 0; s < destination->connections; ++s) {
      auto source = multimedia.sourceLine(*mixer, d, s);
      if (source && source->componentType == kWaveOutSource) {
        lines.waveSources.push_back(lineState(multimedia, *mixer, *source, output.name));
      }
    }
    // Moved only here, because the source loop copies output.name into each wave source.
    lines.outputs.push_back(std::move(output));
  }
  // The early returns above all come before a mixer is open; one added after that must close it
  // too.
  multimedia.closeMixer(*mixer);
  return lines;
}

}  // namespace profiler
