#include "platform/drive_info/drive_info_win32.h"

#include <windows.h>

#include "platform/win32/text.h"

namespace profiler {

Expected<std::vector<FixedDrive>> Win32DriveInfo::fixedDrives() {
  std::vector<FixedDrive> drives;
  // Every letter, W to Z included: a fixed disk may sit on any of them.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', '\0'};
    if (GetDriveTypeA(root) != DRIVE_FIXED) continue;
    FixedDrive drive;
    drive.place = std::string{letter, ':'};
    // The wide call: a label the ANSI code page lacks ("Système Ω") keeps every character.
    const wchar_t wideRoot[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    wchar_t label[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(wideRoot, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                              0)) {
      drive.volumeName = win32::utf8FromWideField(label);
    }
    ULARGE_INTEGER available, total;
    if (GetDiskFreeSpaceExA(root, &available, &total, nullptr)) {
      drive.totalSize = total.QuadPart;
      drive.freeSpace = available.QuadPart;
    }
    drives.push_back(std::move(drive));
  }
  return drives;
}

}  // namespace profiler
