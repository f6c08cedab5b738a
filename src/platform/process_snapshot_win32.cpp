#include "platform/process_snapshot_win32.h"

// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

#include <cstring>
#include <string>

#include "platform/ansi_text_win32.h"

namespace profiler {
namespace {

// TH32CS_SNAPALL: heap lists, processes, threads and modules.
constexpr DWORD kSnapAll = 0x0F;

}  // namespace

Expected<std::vector<ProcessEntry>> Win32ProcessSnapshot::take() {
  HANDLE snapshot = CreateToolhelp32Snapshot(kSnapAll, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return failure(ErrorKind::Failed,
                   win32::failedWithCode("CreateToolhelp32Snapshot", GetLastError()));
  }
  std::vector<ProcessEntry> entries;
  PROCESSENTRY32 entry;
  static_assert(sizeof(PROCESSENTRY32) == 296, "the ANSI process entry is 296 bytes");
  std::memset(&entry, 0, sizeof entry);
  entry.dwSize = sizeof entry;
  for (BOOL delivered = Process32First(snapshot, &entry); delivered;
       delivered = Process32Next(snapshot, &entry)) {
    // The name field up to its first NUL; a name that fills the field has none.
    size_t length = strnlen(entry.szExeFile, sizeof entry.szExeFile);
    entries.push_back(
        {win32::ansiToUtf8(std::string_view(entry.szExeFile, length)), entry.th32ProcessID});
  }
  CloseHandle(snapshot);
  return entries;
}

}  // namespace profiler
