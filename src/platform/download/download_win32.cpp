#include "platform/download/download_win32.h"

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <urlmon.h>
#include <wininet.h>
// clang-format on

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

constexpr DWORD kMaxCopyBytes = 1u << 20;

/// The last error's failure, its text led by the call that failed.
PlatformError lastError(const char* what) {
  PlatformError error = win32::lastError();
  error.message = std::string(what) + ": " + error.message;
  return error;
}

}  // namespace

void Win32Download::deleteUrlCacheEntry(const std::string& url) {
  DeleteUrlCacheEntryA(url.c_str());  // its result does not matter
}

Expected<std::string> Win32Download::downloadToTempFile(const std::string& url) {
  if (cancelled_.load()) return failure(ErrorKind::Failed, "cancelled: the window was closed");
  // The user's temp folder is private to the user; GetTempFileNameA creates a new, unique file
  // there (never the fixed shared path "c:\ip.txt", which needs administrator rights today).
  char folder[MAX_PATH + 1] = {};
  DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH) return lastError("GetTempPathA");
  char name[MAX_PATH + 1] = {};
  if (GetTempFileNameA(folder, "pip", 0, name) == 0) return lastError("GetTempFileNameA");

  // The fetch may run on a thread of its own, where COM is not yet initialized.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HRESULT result = URLDownloadToFileA(nullptr, url.c_str(), name, 0, nullptr);
  if (SUCCEEDED(com)) CoUninitialize();
  if (result != S_OK) {
    DeleteFileA(name);
    return failure(ErrorKind::Failed, "URLDownloadToFileA failed");
  }
  return win32::utf8FromAnsiField(name);
}

Expected<std::string> Win32Download::readWholeFile(const std::string& path) {
  HANDLE file = CreateFileW(win32::wideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError("CreateFileW");
  std::string content;
  char buffer[16384];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
      PlatformError error = lastError("ReadFile");
      CloseHandle(file);
      return error;
    }
    if (read == 0) break;
    if (content.size() + read > kMaxCopyBytes) {
      CloseHandle(file);
      return failure(ErrorKind::Failed, "the page is larger than expected");
    }
    content.append(buffer, read);
  }
  CloseHandle(file);
  return content;
}

Status Win32Download::removeFile(const std::string& path) {
  if (!DeleteFileW(win32::wideFromUtf8(path).c_str())) return lastError("DeleteFileW");
  return Done{};
}

}  // namespace profiler
