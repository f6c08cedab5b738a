#include "app/finding_facts.h"

#include <algorithm>
#include <utility>

#include "inventory/drive_space.h"

namespace profiler {
namespace {

std::vector<MixerLineFacts> lineFacts(const std::vector<PlaybackLine>& lines) {
  std::vector<MixerLineFacts> facts;
  facts.reserve(lines.size());
  for (const PlaybackLine& line : lines) {
    facts.push_back({line.name, line.destination, line.muted, line.volumeAtZero});
  }
  return facts;
}

// The fixed disks that hold the system, and the file system of the report's folder whatever its
// kind: a tmpfs, a stick or an image holds a report as well as a disk does, and can fill up.
std::vector<DriveFacts> driveFacts(const GatheredForFindings& gathered) {
  std::vector<DriveFacts> drives;
  for (const FixedDrive& drive : gathered.drives) {
    if (!drive.totalSize || !drive.freeSpace) continue;
    const bool system =
        !gathered.systemDrive.empty() && driveHoldsPath(drive.place, gathered.systemDrive);
    drives.push_back({drive.place, *drive.totalSize, *drive.freeSpace, system, false});
  }
  if (const std::optional<FolderSpace>& folder = gathered.reportFolderSpace) {
    auto same = std::find_if(drives.begin(), drives.end(),
                             [&](const DriveFacts& drive) { return drive.place == folder->place; });
    if (same != drives.end()) {
      same->holdsReport = true;
    } else {
      drives.push_back({folder->place, folder->totalSize, folder->freeSpace, false, true});
    }
    return drives;
  }
  // A folder whose file system could not be asked is on the disk whose place is the longest
  // start of its path.
  DriveFacts* holding = nullptr;
  for (DriveFacts& drive : drives) {
    if (driveHoldsPath(drive.place, gathered.reportFolder) &&
        (!holding || drive.place.size() > holding->place.size())) {
      holding = &drive;
    }
  }
  if (holding) holding->holdsReport = true;
  return drives;
}

}  // namespace

RunFacts composeRunFacts(const GatheredForFindings& gathered) {
  RunFacts facts;
  facts.soundDeviceNames = gathered.soundDeviceNames;
  facts.mixerName = gathered.playback.mixer;
  facts.outputLines = lineFacts(gathered.playback.outputs);
  facts.playbackLines = lineFacts(gathered.playback.waveSources);
  facts.sound = gathered.sound;

  if (const std::optional<CompanionSettingsFound>& companion = gathered.companion) {
    facts.releaseIIStored = companion->releaseIIStored;
    facts.release1Stored = companion->release1Stored;
    if (!companion->soundCardName.empty()) facts.soundCardName = companion->soundCardName;
    facts.soundCardSampleRate = companion->soundCardSampleRate;
  }

  facts.drives = driveFacts(gathered);

  if (gathered.memory) {
    facts.totalMemoryBytes = gathered.memory->totalPhys;
    facts.freeMemoryBytes = gathered.memory->availPhys;
  }
  if (gathered.display) facts.bitsPerPixel = gathered.display->bitsPerPixel;
  facts.publicAddressFetched = gathered.publicAddressFound;
  facts.lanAddressFound = gathered.lanAddressFound;
  return facts;
}

}  // namespace profiler
