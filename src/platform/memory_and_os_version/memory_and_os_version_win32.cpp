/*
 * Answers the memory and version questions with direct Windows calls and keeps nothing between
 * them. The version comes from ntdll when that works and from GetVersionExA otherwise; both paths
 * fill the same fields.
 */
#include "platform/memory_and_os_version/memory_and_os_version_win32.h"

#include <windows.h>

namespace profiler {

Expected<MemoryStatus> Win32MemoryAndOsVersion::memory() {
  MEMORYSTATUSEX status{};
  // The size must be set before the call: GlobalMemoryStatusEx checks it and fails without it.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return failure(ErrorKind::Failed, "GlobalMemoryStatusEx");
  return MemoryStatus{status.ullTotalPhys, status.ullAvailPhys, status.ullTotalPageFile,
                      status.ullAvailPageFile};
}

Expected<OsVersion> Win32MemoryAndOsVersion::osVersion() {
  // GetVersionExA reports 6.2 on Windows 8.1 and later to a program without a matching
  // manifest; ntdll's RtlGetVersion tells the truth.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  // GetModuleHandleA adds no reference to the already loaded ntdll, so there is nothing to free
  // here.
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  auto rtlGetVersion = ntdll != nullptr ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(
                                              GetProcAddress(ntdll, "RtlGetVersion")))
                                        : nullptr;
  OsVersion version;
  if (rtlGetVersion != nullptr) {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    // 0 is STATUS_SUCCESS; with another answer control falls through to GetVersionExA below.
    if (rtlGetVersion(&info) == 0) {
      // Only ids 1 and 2 have a meaning in OsPlatform here; another id becomes 0, which is Other.
      version.platform = static_cast<OsPlatform>(info.dwPlatformId == 2   ? 2
                                                 : info.dwPlatformId == 1 ? 1
                                                                          : 0);
      version.major = info.dwMajorVersion;
      version.minor = info.dwMinorVersion;
      return version;
    }
  }
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;  // 148
  GetVersionExA(&info);
  version.platform = static_cast<OsPlatform>(info.dwPlatformId == 2   ? 2
                                             : info.dwPlatformId == 1 ? 1
                                                                      : 0);
  version.major = info.dwMajorVersion;
  version.minor = info.dwMinorVersion;
  return version;
}

}  // namespace profiler
