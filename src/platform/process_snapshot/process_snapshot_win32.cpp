#include "platform/process_snapshot/process_snapshot_win32.h"

// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

// The ANSI record (296 bytes) and its calls, as the process list has always been read; under
// UNICODE the plain names stand for the wide forms.
#undef Process32First
#undef Process32Next
using AnsiProcessEntry = tagPROCESSENTRY32;

#include <cstring>
#include <string>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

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
  AnsiProcessEntry entry;
  // 296 bytes in the 32-bit program; the 64-bit build's heap id field is wider.
  static_assert(sizeof(AnsiProcessEntry) == (sizeof(void*) == 4 ? 296 : 304),
                "the ANSI process entry");
  std::memset(&entry, 0, sizeof entry);
  entry.dwSize = sizeof entry;
  for (BOOL delivered = Process32First(snapshot, &entry); delivered;
       delivered = Process32Next(snapshot, &entry)) {
    entries.push_back({win32::utf8FromAnsiField(entry.szExeFile), entry.th32ProcessID});
  }
  CloseHandle(snapshot);
  return entries;
}

}  // namespace profiler
