// Fake services of a machine on which nothing looks wrong: a sound card playing through its
// speakers, the one Quellar II is set to; room on the drive; memory free; both addresses found.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "audio/win_mixer_fixture.h"
#include "fakes/fake_platform.h"
#include "sysinfo/network_addresses.h"

namespace profiler::test {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
inline constexpr const char* kSoundCard = "HD Audio Speakers";

inline void makeHealthy(fakes::FakePlatform& fake) {
  using namespace mixer_fixture;
  fake.multimedia.devices[device_kind::kWaveOut] = {kSoundCard};
  fake.multimedia.devices[device_kind::kMixer] = {"HD Audio Mixer"};
  fake.multimedia.mixers = {
      {destination(line("Speakers", 4, 2, {volume({40000, 40000}), mute(false)}), 1)}};
  fake.settingsStore.applications["Quellar II"]["Settings"] = {{"Version", "2.0.3"},
                                                               {"SoundCardName", kSoundCard}};
  fake.download.pages[publicIpPageUrl(Settings{}.publicIpHost)] = "var ip = '203.0.113.9';";
  fake.memoryAndOs.memoryStatus = MemoryStatus{8 * kGiB, 4 * kGiB, 12 * kGiB, 8 * kGiB};
  fake.environment.variables["SystemDrive"] = "C:";
  fake.drives.drives = {{"C:", "System", 100 * kGiB, 40 * kGiB}};
}

}  // namespace profiler::test
