#pragma once
// What the sound devices say about whether sound can be heard: the devices' names, and the
// default mixer's playback lines with their mute switches and volumes as the mixer holds them.

#include <optional>
#include <string>
#include <vector>

namespace profiler {

class Multimedia;

struct PlaybackLine {
  std::string name;                  ///< as the mixer names it
  std::string destination;           ///< a source's destination; empty for a destination
  std::optional<bool> muted;         ///< unset: no mute switch, or it cannot be read
  std::optional<bool> volumeAtZero;  ///< every channel at the bottom; unset: no volume control
};

struct PlaybackLines {
  std::string mixer;                      ///< the first mixer's name, as it gives it
  std::vector<PlaybackLine> outputs;      ///< the destinations that play: speakers, headphones...
  std::vector<PlaybackLine> waveSources;  ///< their wave (PCM) sources
};

/// The names of the wave-out, wave-in and mixer devices, up to a NUL, as the devices give them.
std::vector<std::string> soundDeviceNames(Multimedia& multimedia);

/// The playback lines of the first mixer; none when it does not open.
PlaybackLines readPlaybackLines(Multimedia& multimedia);

}  // namespace profiler
