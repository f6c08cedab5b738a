#pragma once
// What a report run gathered that the findings rules look at: plain values, filled in by the run
// as its steps go. A fact the run could not learn stays unset, and no rule fires on it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound_system/sound_system.h"

namespace profiler {

/// A line of the default mixer with a mute switch or a volume, as the mixer reports it.
struct MixerLineFacts {
  std::string name;
  std::string destination;           ///< a source's destination line; empty for a destination
  std::optional<bool> muted;         ///< unset: the line has no mute switch
  std::optional<bool> volumeAtZero;  ///< every channel at the bottom; unset: no volume control
};

struct DriveFacts {
  std::string place;  ///< "C:", or a mount point on Linux
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;  ///< available to the user
  bool holdsSystem = false;
  bool holdsReport = false;
};

/// What became of the test sound, played before the run.
struct TestSoundFacts {
  std::string device;  ///< the output it played on, as the user knows it
  bool played = false;
  std::string reason;         ///< why it could not play
  std::optional<bool> heard;  ///< the user's answer; unset: not asked or not answered
};

/// A change made to a sound device to mend a finding, as the device was read again after it.
struct SoundFixDone {
  enum class Kind { Unmuted, Raised, Balanced };
  std::string device;  ///< as the user knows it
  std::string mends;   ///< the id of the rule whose finding it mends
  Kind kind = Kind::Unmuted;
  bool done = false;       ///< the device, read again, shows the change
  double fromPercent = 0;  ///< Raised and Balanced: the loudest level before...
  double toPercent = 0;    ///< ...and the level it has now
  std::string reason;      ///< why it was not done
};

struct RunFacts {
  // Sound: the devices of the wave and mixer kinds, and the default mixer's playback lines.
  std::optional<std::vector<std::string>> soundDeviceNames;
  std::string mixerName;                      ///< the default mixer's device, as it names itself
  std::vector<MixerLineFacts> outputLines;    ///< the default mixer's playback destinations
  std::vector<MixerLineFacts> playbackLines;  ///< their wave (PCM) sources
  /// The sound system's own view of its devices and of what plays them; unset: not asked.
  std::optional<SoundSurvey> sound;
  std::optional<TestSoundFacts> testSound;
  std::vector<SoundFixDone> fixes;  ///< said right after the finding each mends

  // The companion product's stored settings.
  std::optional<bool> releaseIIStored;
  std::optional<bool> release1Stored;
  std::optional<std::string> soundCardName;  ///< Quellar II's SoundCardName, as stored
  /// The sample rate stored in that sound card's own section (Hz); unset: none stored.
  std::optional<std::uint32_t> soundCardSampleRate;

  std::vector<DriveFacts> drives;

  std::optional<std::uint64_t> totalMemoryBytes;
  std::optional<std::uint64_t> freeMemoryBytes;

  std::optional<bool> publicAddressFetched;
  std::optional<bool> lanAddressFound;
  std::optional<std::uint32_t> bitsPerPixel;
};

}  // namespace profiler
