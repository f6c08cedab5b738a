/*
 * Downloads a page with urlmon into a file in the user's temp folder, then reads it back or
 * deletes it on request. The caller creates the file first and hands its path to the other calls;
 * the object itself keeps no state between them. Failures of the file calls take their kind and
 * text from the thread's last-error code.
 */
#include "platform/download_win32.h"

#include <urlmon.h>
#include <windows.h>
#include <wininet.h>

namespace profiler {
namespace {

constexpr DWORD kMaxCopyBytes = 1u << 20;

// Must run straight after the failing call, before another API call can replace the last-error
// code. If Windows has no text for the code, the message ends after the colon, since the buffer
// starts zeroed.
PlatformError lastError(const char* what) {
  DWORD code = GetLastError();
  char text[256] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                 sizeof text, nullptr);
  ErrorKind kind = code == ERROR_ACCESS_DENIED ? ErrorKind::Denied
                   : (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
                       ? ErrorKind::NotFound
                       : ErrorKind::Failed;
  return failure(kind, std::string(what) + ": " + text);
}

}  // namespace

void Win32Download::deleteUrlCacheEntry(const std::string& url) {
  DeleteUrlCacheEntryA(url.c_str());  // its result does not matter
}

Expected<std::string> Win32Download::createPrivateTempFile() {
  // The user's temp folder is private to the user; GetTempFileNameA creates a new, unique file
  // there (never the fixed shared path "c:\ip.txt", which needs administrator rights today).
  char folder[MAX_PATH + 1] = {};
  DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH) return lastError("GetTempPathA");
  char name[MAX_PATH + 1] = {};
  if (GetTempFileNameA(folder, "pip", 0, name) == 0) return lastError("GetTempFileNameA");
  return std::string(name);
}

Status Win32Download::downloadToFile(const std::string& url, const std::string& path) {
  HRESULT result = URLDownloadToFileA(nullptr, url.c_str(), path.c_str(), 0, nullptr);
  // Compared with S_OK and not tested with SUCCEEDED, so other success codes such as S_FALSE count
  // as failures too.
  if (result != S_OK) return failure(ErrorKind::Failed, "URLDownloadToFileA failed");
  return Done{};
}

Expected<std::string> Win32Download::readWholeFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError("CreateFileA");
  std::string content;
  char buffer[16384];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
      // Built before CloseHandle, which could change the last-error code.
      PlatformError error = lastError("ReadFile");
      CloseHandle(file);
      return error;
    }
    // A successful read of zero bytes marks the end of the file.
    if (read == 0) break;
    // Checked before appending, so content stays within the limit; a file of exactly 1048576 bytes
    // is still accepted.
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
  if (!DeleteFileA(path.c_str())) return lastError("DeleteFileA");
  return Done{};
}

}  // namespace profiler
