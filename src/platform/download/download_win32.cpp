#include "platform/download/download_win32.h"

#include <algorithm>

// clang-format off
#include <windows.h>
#include <wininet.h>
// clang-format on

#include "platform/win32/error.h"
#include "platform/win32/http_get.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

Status writeAll(HANDLE file, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 20));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) {
      return win32::lastError("WriteFile");
    }
    written += done;
  }
  return Done{};
}

}  // namespace

Win32Download::Win32Download(FetchLimits limits)
    : limits_(std::move(limits)), cancelEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Win32Download::~Win32Download() {
  if (cancelEvent_ != nullptr) CloseHandle(static_cast<HANDLE>(cancelEvent_));
}

void Win32Download::cancel() {
  cancelled_.store(true);
  if (cancelEvent_ != nullptr) SetEvent(static_cast<HANDLE>(cancelEvent_));
}

void Win32Download::deleteUrlCacheEntry(const std::string& url) {
  DeleteUrlCacheEntryA(url.c_str());  // its result does not matter
}

Expected<std::string> Win32Download::downloadToTempFile(const std::string& url) {
  if (cancelled_.load()) return failure(ErrorKind::Failed, "cancelled: the window was closed");
  Expected<std::string> page = win32::httpGet(url, limits_, static_cast<HANDLE>(cancelEvent_));
  if (!page) return page.error();

  // The user's temp folder is private to the user; GetTempFileNameW creates a new, unique file
  // there (never the fixed shared path "c:\ip.txt", which needs administrator rights today).
  wchar_t folder[MAX_PATH + 1] = {};
  DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return win32::lastError("GetTempPathW");
  wchar_t name[MAX_PATH + 1] = {};
  if (GetTempFileNameW(folder, L"pip", 0, name) == 0) return win32::lastError("GetTempFileNameW");
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    PlatformError error = win32::lastError("CreateFileW");
    DeleteFileW(name);
    return error;
  }
  Status written = writeAll(file, *page);
  if (!CloseHandle(file) && written) written = win32::lastError("CloseHandle");
  if (!written) {
    DeleteFileW(name);
    return written.error();
  }
  return win32::utf8FromWide(name);
}

Expected<std::string> Win32Download::readWholeFile(const std::string& path) {
  HANDLE file = CreateFileW(win32::wideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win32::lastError("CreateFileW");
  std::string content;
  char buffer[16384];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
      PlatformError error = win32::lastError("ReadFile");
      CloseHandle(file);
      return error;
    }
    if (read == 0) break;
    if (content.size() + read > limits_.maxBodyBytes) {
      CloseHandle(file);
      return failure(ErrorKind::Failed, "the page is larger than expected");
    }
    content.append(buffer, read);
  }
  CloseHandle(file);
  return content;
}

Status Win32Download::removeFile(const std::string& path) {
  if (!DeleteFileW(win32::wideFromUtf8(path).c_str())) return win32::lastError("DeleteFileW");
  return Done{};
}

}  // namespace profiler
