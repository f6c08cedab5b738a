#include "platform/win32/sound_driver_problems.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
#include <cfgmgr32.h>
#include <devguid.h>
// clang-format on

#include <string>
#include <vector>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler::win32 {
namespace {

// cfg.h's DN_HAS_PROBLEM, which MinGW-w64 does not ship: the device node has a problem code.
constexpr ULONG kHasProblem = 0x00000400;

std::string textProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  DWORD type = 0;
  DWORD size = 0;
  SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, nullptr, 0, &size);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
  // One more character than asked for, so that a text without its NUL still ends.
  std::vector<WCHAR> text(size / sizeof(WCHAR) + 1, L'\0');
  if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type,
                                         reinterpret_cast<BYTE*>(text.data()), size, nullptr) ||
      type != REG_SZ) {
    return {};
  }
  return utf8FromWide(text.data());
}

std::string deviceName(HDEVINFO set, SP_DEVINFO_DATA& device) {
  std::string name = textProperty(set, device, SPDRP_FRIENDLYNAME);
  return name.empty() ? textProperty(set, device, SPDRP_DEVICEDESC) : name;
}

}  // namespace

Expected<std::vector<SoundDriverProblem>> soundDriverProblems() {
  HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_MEDIA, nullptr, nullptr, DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return lastError();
  std::vector<SoundDriverProblem> problems;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
    ULONG status = 0;
    ULONG problem = 0;
    if (CM_Get_DevNode_Status(&status, &problem, device.DevInst, 0) != CR_SUCCESS) continue;
    if ((status & kHasProblem) != 0) {
      problems.push_back({deviceName(set, device), static_cast<std::uint32_t>(problem)});
    }
  }
  SetupDiDestroyDeviceInfoList(set);
  return problems;
}

}  // namespace profiler::win32
