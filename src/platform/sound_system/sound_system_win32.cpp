#include "platform/sound_system/sound_system_win32.h"

// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

#include "platform/win32/audio_endpoints.h"
#include "platform/win32/audio_service.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/sound_driver_problems.h"

namespace profiler {
namespace {

// Core Audio on the calling thread (the tail's), entered and left here; a thread already in an
// apartment keeps it.
Expected<std::vector<SoundDevice>> endpointsOnThisThread() {
  win32::ComApartment com(COINIT_MULTITHREADED);
  if (!com.usable()) return failure(ErrorKind::Failed, "COM could not be entered");
  return win32::audioEndpoints();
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

}  // namespace profiler
