#include "platform/drive_info/drive_info_win32.h"

#include <windows.h>

#include "platform/win32/error.h"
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

Expected<FolderSpace> Win32DriveInfo::folderSpace(const std::string& folder) {
  // The volume that holds the folder, a relative one taken from the working folder; wide calls,
  // so that a folder named outside the ANSI code page is found.
  std::wstring wide = win32::wideFromUtf8(folder);
  wchar_t full[MAX_PATH * 4];
  DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr);
  if (length == 0 || length >= MAX_PATH * 4) return win32::lastError();
  wchar_t volume[MAX_PATH * 4];
  if (!GetVolumePathNameW(full, volume, MAX_PATH * 4)) return win32::lastError();
  ULARGE_INTEGER available, total;
  if (!GetDiskFreeSpaceExW(full, &available, &total, nullptr)) return win32::lastError();
  std::string place = win32::utf8FromWide(volume);
  // "C:\" is the drive "C:", as the drive list names it.
  if (place.size() == 3 && place[1] == ':' && place[2] == '\\') place.resize(2);
  return FolderSpace{place, total.QuadPart, available.QuadPart};
}

}  // namespace profiler
