#include "platform/sound_system/sound_system_win32.h"

// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

#include "platform/win32/audio_endpoints.h"
#include "platform/win32/audio_service.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/sound_driver_problems.h"
#include "platform/win32/wave_out_play.h"

namespace profiler {
namespace {

// Core Audio on the calling thread (the tail's), entered and left here; a thread already in an
// apartment keeps it.
Expected<std::vector<SoundDevice>> endpointsOnThisThread() {
  win32::ComApartment com(COINIT_MULTITHREADED);
  if (!com.usable()) return failure(ErrorKind::Failed, "COM could not be entered");
  return win32::audioEndpoints();
}

Status notEndpoint(const SoundDevice& device) {
  return failure(ErrorKind::NotSupported, "'" + device.name + "' is no Core Audio endpoint");
}

}  // namespace

SoundSurvey Win32SoundSystem::survey() {
  SoundSurvey survey;
  if (auto devices = endpointsOnThisThread()) {
    survey.devices = std::move(*devices);
  } else {
    survey.devicesListed = false;
  }
  survey.server = win32::audioServiceHealth();
  if (auto problems = win32::soundDriverProblems()) survey.driverProblems = std::move(*problems);
  return survey;
}

Status Win32SoundSystem::play(const std::string& id, const PcmSound& sound) {
  std::string name;
  if (!id.empty()) {
    win32::ComApartment com(COINIT_MULTITHREADED);
    if (!com.usable()) return failure(ErrorKind::Failed, "COM could not be entered");
    Expected<std::string> named = win32::endpointName(id);
    if (!named) return named.error();
    name = std::move(*named);
  }
  return win32::playOnWaveOut(name, sound);
}

Status Win32SoundSystem::setMuted(const SoundDevice& device, bool muted) {
  if (device.layer != SoundLayer::Endpoint) return notEndpoint(device);
  win32::ComApartment com(COINIT_MULTITHREADED);
  if (!com.usable()) return failure(ErrorKind::Failed, "COM could not be entered");
  return win32::setEndpointMuted(device.id, muted);
}

Status Win32SoundSystem::setChannelPercent(const SoundDevice& device,
                                           const std::vector<double>& percent) {
  if (device.layer != SoundLayer::Endpoint) return notEndpoint(device);
  win32::ComApartment com(COINIT_MULTITHREADED);
  if (!com.usable()) return failure(ErrorKind::Failed, "COM could not be entered");
  return win32::setEndpointChannelPercent(device.id, percent);
}

}  // namespace profiler
