#pragma once
// The kernel's own view of its sound cards, from /proc/asound: each card's names, which
// directions its PCM devices play, and which process holds a PCM substream open. The parsers take
// a file's content; the readers take a root folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/file_root.h"
#include "platform/sound_system/sound_system.h"

namespace profiler {

/// One card of /proc/asound/cards.
struct AsoundCard {
  int index = 0;
  std::string id;         ///< "PCH", "Device": the card's key in ALSA names ("hw:CARD=PCH")
  std::string driver;     ///< "HDA-Intel", "USB-Audio"
  std::string shortName;  ///< "HDA Intel PCH"
  std::string longName;   ///< "HDA Intel PCH at 0xf7f10000 irq 32"; the short name when blank
};

/// The cards of /proc/asound/cards, whose card lines read
/// "<index> [<id, padded>]: <driver> - <short name>" followed by a line with the long name.
/// Lines of any other shape are passed over; "--- no soundcards ---" gives none.
std::vector<AsoundCard> parseAsoundCards(std::string_view content);

/// An open PCM substream as its status file tells it.
struct PcmSubstreamUse {
  std::string state;           ///< "RUNNING", "PREPARED", "SETUP"...; empty when not told
  std::uint32_t ownerPid = 0;  ///< 0 when not told, or the owner is outside this pid namespace
};

/// proc/asound/cardN/pcmMd/subK/status: "closed" (or anything not saying it is open) gives
/// nothing; an open substream its state and owner_pid line.
std::optional<PcmSubstreamUse> parsePcmSubstreamStatus(std::string_view content);

/// The cards under the root as sound devices of layer Card, one per direction their PCM devices
/// play (a card with none, MIDI only, as a playback device, so that its name is known).
std::vector<SoundDevice> asoundCardDevices(const FileRoot& root,
                                           const std::vector<AsoundCard>& cards);

/// Every open playback or capture substream of those cards, with its owner's program name from
/// proc/<pid>/comm; one entry per card and process.
std::vector<SoundDeviceHolder> asoundHolders(const FileRoot& root,
                                             const std::vector<AsoundCard>& cards);

}  // namespace profiler
