/*
 * Builds each report beside its destination, so that the final name changes only at the last step.
 * createReplacing opens a uniquely named temporary file, append only gathers UTF-8 in memory, and
 * close encodes the whole text, writes it, closes the handle and moves the file over the final
 * name. A failed close, or destruction without a successful one, goes through discard, which gives
 * up the temporary file. The names of such files sit in one set, shared with the console handler
 * under a mutex. The other methods keep no state between calls and convert UTF-8 paths to wide
 * ones on entry.
 */
#include "platform/text_file/text_file_win32.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "common/number_format.h"
#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {
namespace {

// Temporary report files, removed when the console's Ctrl+C, Ctrl+Break or closing ends the
// program while one is being written.
std::mutex gTemporaryMutex;
// Built on first use. The returned reference carries no lock of its own, so callers hold
// gTemporaryMutex for as long as they use it.
std::set<std::wstring>& temporaryFiles() {
  static std::set<std::wstring> files;
  return files;
}

// Windows runs console handlers on a separate thread, so the set may be in use by the writing
// thread at that moment; hence the lock.
BOOL WINAPI removeTemporaryFilesOnConsoleEvent(DWORD) {
  std::lock_guard<std::mutex> lock(gTemporaryMutex);
  for (const std::wstring& path : temporaryFiles()) DeleteFileW(path.c_str());
  return FALSE;  // the default handler still ends the program
}

// The handler is installed with the first temporary file and only once, since each further
// registration would make it run again for the same event.
void rememberTemporary(const std::wstring& path) {
  static std::once_flag installed;
  std::call_once(installed,
                 [] { SetConsoleCtrlHandler(removeTemporaryFilesOnConsoleEvent, TRUE); });
  std::lock_guard<std::mutex> lock(gTemporaryMutex);
  temporaryFiles().insert(path);
}

void forgetTemporary(const std::wstring& path) {
  std::lock_guard<std::mutex> lock(gTemporaryMutex);
  temporaryFiles().erase(path);
}

// Accepts both separators and drops the last one, because the caller adds its own: "C:\out\r.txt"
// gives "C:\out", and a bare "r.txt" gives ".".
std::wstring folderOf(const std::wstring& path) {
  size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return L".";
  return path.substr(0, separator);
}

// Owns the handle and the temporary file. INVALID_HANDLE_VALUE in file_ means closed, and an empty
// temporaryPath_ means there is nothing left to delete; discard relies on both, so it can run more
// than once.
class Win32OutputFile final : public OutputTextFile {
 public:
  Win32OutputFile(HANDLE file, std::wstring temporaryPath, std::wstring finalPath)
      : file_(file), temporaryPath_(std::move(temporaryPath)), finalPath_(std::move(finalPath)) {}
  ~Win32OutputFile() override { discard(); }

  void append(std::string_view utf8) override { text_.append(utf8); }

  Status close() override {
    if (file_ == INVALID_HANDLE_VALUE)
      return failure(ErrorKind::Failed, "the file is already closed");
    // The encoding depends on the whole text, so it is written at once when complete.
    const std::string bytes = windowsReportBytes(text_, win32::ansiCodePage());
    DWORD error = ERROR_SUCCESS;
    size_t done = 0;
    while (done < bytes.size()) {
      // WriteFile counts in a DWORD, so the text goes out in pieces of at most 1 MiB: 2,621,440
      // bytes become two of 1,048,576 and one of 524,288.
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
        error = GetLastError();
        break;
      }
      done += written;
    }
    // The handle is closed even after a failed write, and the first error is the one kept. This
    // has to precede the move, because the file was opened without sharing and cannot be renamed
    // while the handle is open.
    if (!CloseHandle(file_) && error == ERROR_SUCCESS) error = GetLastError();
    file_ = INVALID_HANDLE_VALUE;
    text_.clear();
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(temporaryPath_.c_str(), finalPath_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      error = GetLastError();
    }
    if (error != ERROR_SUCCESS) {
      discard();
      return win32::errorFromCode(error);
    }
    // From here the temporary name no longer exists. Clearing the path keeps the destructor from
    // deleting anything.
    forgetTemporary(temporaryPath_);
    temporaryPath_.clear();
    return Done{};
  }

 private:
  void discard() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    // An empty path means that close succeeded or discard already ran.
    if (temporaryPath_.empty()) return;
    DeleteFileW(temporaryPath_.c_str());
    forgetTemporary(temporaryPath_);
    temporaryPath_.clear();
  }

  HANDLE file_;
  std::wstring temporaryPath_;
  std::wstring finalPath_;
  std::string text_;
};

}  // namespace

std::string windowsReportBytes(std::string_view utf8, unsigned ansiCodePage) {
  if (auto ansi = win32::ansiFromUtf8Exact(utf8, ansiCodePage)) return *ansi;
  // Invalid UTF-8 from the machine becomes U+FFFD rather than bytes no editor can read.
  return "\xEF\xBB\xBF" + win32::utf8FromWide(win32::wideFromUtf8(utf8));
}

Expected<std::unique_ptr<OutputTextFile>> Win32TextFiles::createReplacing(const std::string& path) {
  const std::wstring finalPath = win32::wideFromUtf8(path);
  const std::wstring folder = folderOf(finalPath);
  // Shared by all calls in the process, so two reports started within the same tick still get
  // different names; the process id separates concurrent programs.
  static std::atomic<unsigned> counter{0};
  DWORD error = ERROR_FILE_EXISTS;
  // CREATE_NEW never opens what is already there, a link included: a taken name is tried again.
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    const std::wstring temporaryPath =
        folder + L"\\~computer-profiler-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
        std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter++) + L".tmp";
    HANDLE file = CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      // Recorded only after creation succeeded, so the set never holds a name that belongs to
      // someone else's file.
      rememberTemporary(temporaryPath);
      return std::unique_ptr<OutputTextFile>(
          std::make_unique<Win32OutputFile>(file, temporaryPath, finalPath));
    }
    // Any error other than a taken name ends the loop at once; after 100 taken names,
    // ERROR_FILE_EXISTS itself is returned.
    error = GetLastError();
  }
  return win32::errorFromCode(error);
}

FileNameLimit Win32TextFiles::fileNameLimit(const std::string& folder) {
  FileNameLimit limit{255, FileNameLimit::Unit::Utf16Units};
  wchar_t volume[MAX_PATH + 1] = {};
  DWORD longestComponent = 0;
  // The limit belongs to the volume, so its root is looked up first. If either query fails, the
  // 255 set above stands.
  if (GetVolumePathNameW(win32::wideFromUtf8(folder).c_str(), volume, MAX_PATH) &&
      GetVolumeInformationW(volume, nullptr, 0, nullptr, &longestComponent, nullptr, nullptr, 0) &&
      longestComponent > 0) {
    limit.longest = longestComponent;
  }
  return limit;
}

Expected<std::string> Win32TextFiles::readWhole(const std::string& path, std::size_t limit) {
  HANDLE file = CreateFileW(win32::wideFromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win32::lastError();
  // A pipe or a character device (a named pipe, CON) could keep ReadFile waiting for ever: only
  // a file on a disk is read.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return failure(ErrorKind::Failed, path + " is not a regular file");
  }
  LARGE_INTEGER size{};
  // An early refusal that avoids reading an oversized file. A file of exactly `limit` bytes is
  // accepted.
  if (GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) > limit) {
    CloseHandle(file);
    return failure(ErrorKind::Failed, path + " is larger than " +
                                          decimal(static_cast<std::uint64_t>(limit)) + " bytes");
  }
  std::string content;
  content.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      PlatformError error = win32::lastError();
      CloseHandle(file);
      return error;
    }
    if (got == 0) break;
    // Checked again while reading, because other programs may write to the file meanwhile and it
    // can outgrow the size measured above.
    if (content.size() + got > limit) {
      CloseHandle(file);
      return failure(ErrorKind::Failed, path + " is larger than " +
                                            decimal(static_cast<std::uint64_t>(limit)) + " bytes");
    }
    content.append(buffer, got);
  }
  CloseHandle(file);
  return content;
}

bool Win32TextFiles::isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win32::wideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Status Win32TextFiles::forEachFolderEntry(const std::string& folder,
                                          const std::function<void(std::string_view name)>& visit) {
  // The search needs a wildcard after exactly one separator: "C:\out" becomes "C:\out\*" and "C:\"
  // becomes "C:\*".
  std::wstring pattern = win32::wideFromUtf8(folder);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    PlatformError error = win32::lastError();
    error.message = folder + ": " + error.message;
    return error;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") visit(win32::utf8FromWide(name));
  } while (FindNextFileW(search, &found));
  // Taken before FindClose, which could overwrite it. ERROR_NO_MORE_FILES is the normal end of a
  // listing; other codes mean it broke off early, after some names were already visited.
  const DWORD code = GetLastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) {
    PlatformError error = win32::errorFromCode(code);
    error.message = folder + ": " + error.message;
    return error;
  }
  return Done{};
}

Status Win32TextFiles::removeIfPresent(const std::string& path) {
  if (DeleteFileW(win32::wideFromUtf8(path).c_str())) return Done{};
  const DWORD code = GetLastError();
  // A missing parent folder also counts as success, since the file is absent either way.
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return Done{};
  SetLastError(code);
  return win32::lastError();
}

Status Win32TextFiles::createDirectory(const std::string& path) {
  if (!CreateDirectoryW(win32::wideFromUtf8(path).c_str(), nullptr)) {
    PlatformError error = win32::lastError();
    error.message = "CreateDirectory: " + error.message;
    return error;
  }
  return Done{};
}

}  // namespace profiler
