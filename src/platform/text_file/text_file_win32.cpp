#include "platform/text_file/text_file_win32.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

constexpr std::wstring_view kTemporaryStart = L"~computer-profiler-";
// A temporary file lives for the few writes and renames of one run's turn, so one found in the
// folder without the turn and this old is an interrupted run's.
constexpr ULONGLONG kLeftoverAge = 10ull * 60 * 10'000'000;  // 10 minutes in FILETIME units
// A run holds the turn for milliseconds; one that keeps it longer is stopped or stuck.
constexpr DWORD kTurnPatienceMs = 10'000;

std::wstring nameOf(const std::wstring& path) {
  size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

/// The folder's turn among the runs of this program that put files in it: a mutex named after
/// the folder, so that no lock file is left; Windows releases it however its owner ends.
class FolderTurn {
 public:
  enum class State { Held, Busy, Unsupported };
  explicit FolderTurn(const std::wstring& folder) {
    std::wstring key = folder;
    wchar_t full[MAX_PATH * 4] = {};
    const DWORD length = GetFullPathNameW(folder.c_str(), MAX_PATH * 4, full, nullptr);
    if (length > 0 && length < MAX_PATH * 4) key = full;
    CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
    while (key.size() > 3 && (key.back() == L'\\' || key.back() == L'/')) key.pop_back();
    // FNV-1a: a mutex's name cannot hold a backslash, and a path may be longer than a name.
    std::uint64_t hash = 1469598103934665603ull;
    for (wchar_t c : key) {
      hash = (hash ^ static_cast<std::uint16_t>(c == L'/' ? L'\\' : c)) * 1099511628211ull;
    }
    const std::wstring name = L"Local\\computer-profiler-folder-" + std::to_wstring(hash);
    mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex_ == nullptr) return;
    const DWORD waited = WaitForSingleObject(mutex_, kTurnPatienceMs);
    // An abandoned mutex is held too: its owner ended without giving it back.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
      state_ = State::Held;
    } else if (waited == WAIT_TIMEOUT) {
      state_ = State::Busy;
    }
  }
  ~FolderTurn() {
    if (state_ == State::Held) ReleaseMutex(mutex_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }
  FolderTurn(const FolderTurn&) = delete;
  FolderTurn& operator=(const FolderTurn&) = delete;
  State state() const { return state_; }

 private:
  HANDLE mutex_ = nullptr;
  State state_ = State::Unsupported;
};

/// Removes the temporaries interrupted runs left in the folder: every one when this run has the
/// folder's turn (a run that is writing has the turn), only old ones otherwise.
void removeLeftovers(const std::wstring& folder, bool haveTurn) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = folder + L"\\" + std::wstring(kTemporaryStart) + L"*.tmp";
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME nowTime{};
  GetSystemTimeAsFileTime(&nowTime);
  auto ticks = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  do {
    // The pattern also matches by a file's short name: the long one must have the form itself.
    const std::wstring_view name = found.cFileName;
    const bool ours = name.size() > kTemporaryStart.size() + 4 &&
                      name.substr(0, kTemporaryStart.size()) == kTemporaryStart &&
                      name.substr(name.size() - 4) == L".tmp";
    if (!ours || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    const ULONGLONG now = ticks(nowTime);
    const ULONGLONG written = ticks(found.ftLastWriteTime);
    if (haveTurn || (now > written && now - written > kLeftoverAge)) {
      DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

PlatformError failedOn(const std::wstring& what, const std::wstring& path, DWORD code) {
  PlatformError failed = win32::errorFromCode(code);
  failed.message = win32::utf8FromWide(what + L" " + nameOf(path)) + ": " + failed.message;
  return failed;
}

/// Removes a temporary file and says so, for a failure's message.
std::string removedTemporary(std::wstring& temporaryPath) {
  const bool removed = DeleteFileW(temporaryPath.c_str()) != FALSE;
  std::string fate = "; its temporary file " + win32::utf8FromWide(nameOf(temporaryPath)) +
                     (removed ? " was removed" : " could not be removed");
  forgetTemporary(temporaryPath);
  temporaryPath.clear();
  return fate;
}

/// One text written whole into a new temporary file beside `finalPath` and flushed to the disk.
Expected<std::wstring> writeTemporary(const std::wstring& finalPath, const std::string& utf8) {
  static std::atomic<unsigned> counter{0};
  const std::wstring folder = folderOf(finalPath);
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temporaryPath;
  DWORD error = ERROR_FILE_EXISTS;
  // CREATE_NEW never opens what is already there, a link included: a taken name is tried again.
  for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    temporaryPath = folder + L"\\" + std::wstring(kTemporaryStart) +
                    std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter++) + L".tmp";
    file = CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  if (file == INVALID_HANDLE_VALUE) {
    return failedOn(L"creating the temporary file of", finalPath, error);
  }
  rememberTemporary(temporaryPath);
  // The encoding depends on the whole text, so it is chosen here, where the text is complete.
  const std::string bytes = windowsReportBytes(utf8, win32::ansiCodePage());
  const wchar_t* failed = nullptr;
  size_t done = 0;
  while (done < bytes.size() && failed == nullptr) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      error = GetLastError();
      failed = L"writing";
    }
    done += written;
  }
  // On a power loss the name must never come to an empty or partial file.
  if (failed == nullptr && !FlushFileBuffers(file)) {
    error = GetLastError();
    failed = L"flushing";
  }
  if (!CloseHandle(file) && failed == nullptr) {
    error = GetLastError();
    failed = L"closing";
  }
  if (failed == nullptr) return temporaryPath;
  PlatformError failure = failedOn(failed, finalPath, error);
  failure.message += removedTemporary(temporaryPath);
  return failure;
}

void discard(std::wstring& temporaryPath) {
  if (temporaryPath.empty()) return;
  DeleteFileW(temporaryPath.c_str());
  forgetTemporary(temporaryPath);
  temporaryPath.clear();
}

}  // namespace

std::string windowsReportBytes(std::string_view utf8, unsigned ansiCodePage) {
  if (auto ansi = win32::ansiFromUtf8Exact(utf8, ansiCodePage)) return *ansi;
  // Invalid UTF-8 from the machine becomes U+FFFD rather than bytes no editor can read.
  return "\xEF\xBB\xBF" + win32::utf8FromWide(win32::wideFromUtf8(utf8));
}

Placement Win32TextFiles::placeFiles(const std::vector<FileToPlace>& files) {
  Placement placement;
  if (files.empty()) return placement;
  const std::wstring folder = folderOf(win32::wideFromUtf8(files.front().path));
  FolderTurn turn(folder);
  if (turn.state() == FolderTurn::State::Busy) {
    placement.failure =
        failure(ErrorKind::Failed, "another run of this program kept writing its report in " +
                                       win32::utf8FromWide(folder));
    return placement;
  }
  removeLeftovers(folder, turn.state() == FolderTurn::State::Held);

  // Every text is on the disk under a temporary name before any name changes.
  std::vector<std::wstring> temporaries(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i].text) continue;
    Expected<std::wstring> written =
        writeTemporary(win32::wideFromUtf8(files[i].path), *files[i].text);
    if (!written) {
      for (std::wstring& done : temporaries) discard(done);
      placement.failure = written.error();
      return placement;
    }
    temporaries[i] = std::move(*written);
  }

  for (size_t i = 0; i < files.size(); ++i) {
    const std::wstring path = win32::wideFromUtf8(files[i].path);
    if (files[i].text) {
      // WRITE_THROUGH: the call returns once the new name is on the disk.
      if (!MoveFileExW(temporaries[i].c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        placement.failure = failedOn(L"renaming to", path, GetLastError());
        placement.failure->message += removedTemporary(temporaries[i]);
        break;
      }
      forgetTemporary(temporaries[i]);
      temporaries[i].clear();
    } else if (!DeleteFileW(path.c_str())) {
      const DWORD code = GetLastError();
      if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
        placement.failure = failedOn(L"removing", path, code);
        break;
      }
    }
    ++placement.placed;
  }
  for (std::wstring& left : temporaries) discard(left);
  return placement;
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

Status Win32TextFiles::createDirectory(const std::string& path) {
  if (!CreateDirectoryW(win32::wideFromUtf8(path).c_str(), nullptr)) {
    PlatformError error = win32::lastError();
    error.message = "CreateDirectory: " + error.message;
    return error;
  }
  return Done{};
}

}  // namespace profiler
