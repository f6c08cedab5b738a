#include "platform/text_file/text_file_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/number_format.h"
#include "platform/linux/file_root.h"
#include "platform/linux/folder_turn.h"
#include "platform/linux/temporary_files.h"

namespace profiler {
namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

constexpr std::string_view kTemporaryPrefix = ".computer-profiler-report-";
// A temporary file lives for the few writes and renames of one run's turn, so one found in the
// folder without the turn and this old is an interrupted run's.
constexpr auto kLeftoverAge = std::chrono::minutes(10);
// A run holds the turn for milliseconds; one that keeps it longer is stopped or stuck.
constexpr auto kTurnPatience = std::chrono::seconds(10);

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

/// Removes the temporaries interrupted runs left in the folder: every one when this run has the
/// folder's turn (a run that is writing has the turn), only old ones otherwise.
void removeLeftovers(const std::string& folder, bool haveTurn) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const int folderFd = ::dirfd(listing);
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) continue;
    struct stat status {};
    if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode)) {
      continue;
    }
    const auto modified = std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
    if (haveTurn || now - modified > kLeftoverAge) ::unlinkat(folderFd, entry->d_name, 0);
  }
  ::closedir(listing);
}

/// Removes a temporary file and says so, for a failure's message.
std::string removedTemporary(TemporaryFile& temporary) {
  const bool removed = ::unlink(temporary.path.c_str()) == 0;
  std::string fate = "; its temporary file " + nameOf(temporary.path) +
                     (removed ? " was removed" : " could not be removed");
  forgetTemporaryFile(temporary.slot);
  temporary.path.clear();
  return fate;
}

PlatformError failedOn(const std::string& what, const std::string& path, int error) {
  PlatformError failed = errnoError(error);
  failed.message = what + " " + nameOf(path) + ": " + failed.message;
  return failed;
}

/// One text written whole into a new temporary file beside `finalPath` and flushed to the disk.
Expected<TemporaryFile> writeTemporary(const std::string& finalPath, const std::string& text) {
  auto temporary = createTemporaryFile(folderOf(finalPath) + "/" + std::string(kTemporaryPrefix));
  if (!temporary) {
    PlatformError error = temporary.error();
    error.message = "creating the temporary file of " + nameOf(finalPath) + ": " + error.message;
    return error;
  }
  const char* data = text.data();
  size_t left = text.size();
  const char* failed = nullptr;
  int error = 0;
  while (left > 0 && failed == nullptr) {
    ssize_t n = ::write(temporary->fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      failed = "writing";
    } else {
      data += n;
      left -= static_cast<size_t>(n);
    }
  }
  // On a power loss the name must never come to an empty or partial file.
  if (failed == nullptr && ::fsync(temporary->fd) != 0) {
    error = errno;
    failed = "flushing";
  }
  if (::close(temporary->fd) != 0 && failed == nullptr) {
    error = errno;
    failed = "closing";
  }
  temporary->fd = -1;
  if (failed == nullptr) return temporary;
  PlatformError failure = failedOn(failed, finalPath, error);
  failure.message += removedTemporary(*temporary);
  return failure;
}

void discard(TemporaryFile& temporary) {
  if (temporary.path.empty()) return;
  ::unlink(temporary.path.c_str());
  forgetTemporaryFile(temporary.slot);
  temporary.path.clear();
}

}  // namespace

Placement PosixTextFiles::placeFiles(const std::vector<FileToPlace>& files) {
  Placement placement;
  if (files.empty()) return placement;
  const std::string folder = folderOf(files.front().path);
  FolderTurn turn(folder, kTurnPatience);
  if (turn.state() == FolderTurn::State::Busy) {
    placement.failure = failure(ErrorKind::Failed,
                                "another run of this program kept writing its report in " + folder);
    return placement;
  }
  removeLeftovers(folder, turn.state() == FolderTurn::State::Held);

  // Every text is on the disk under a temporary name before any name changes.
  std::vector<TemporaryFile> temporaries(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i].text) continue;
    Expected<TemporaryFile> written = writeTemporary(files[i].path, *files[i].text);
    if (!written) {
      for (TemporaryFile& done : temporaries) discard(done);
      placement.failure = written.error();
      return placement;
    }
    temporaries[i] = std::move(*written);
  }

  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i].path;
    // rename() replaces the name itself: a link or a pipe there is never followed or opened;
    // unlink() removes a link, never what it points to, and never a folder.
    if (files[i].text) {
      if (::rename(temporaries[i].path.c_str(), path.c_str()) != 0) {
        placement.failure = failedOn("renaming to", path, errno);
        placement.failure->message += removedTemporary(temporaries[i]);
        break;
      }
      forgetTemporaryFile(temporaries[i].slot);
      temporaries[i].path.clear();
    } else if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      placement.failure = failedOn("removing", path, errno);
      break;
    }
    ++placement.placed;
  }
  for (TemporaryFile& left : temporaries) discard(left);
  // The renames themselves survive a power loss only once the folder is flushed.
  turn.flushEntries();
  return placement;
}

FileNameLimit PosixTextFiles::fileNameLimit(const std::string& folder) {
  FileNameLimit limit;  // NAME_MAX bytes, the usual answer
  errno = 0;
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (longest > 0) limit.longest = static_cast<size_t>(longest);
  return limit;
}

Expected<std::string> PosixTextFiles::readWhole(const std::string& path, std::size_t limit) {
  // Only a regular file is read, and opening never waits: see readWholeFile.
  return readWholeFile(path, limit);
}

bool PosixTextFiles::isFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Status PosixTextFiles::forEachFolderEntry(const std::string& folder,
                                          const std::function<void(std::string_view name)>& visit) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    PlatformError error = errnoError(errno);
    error.message = folder + ": " + error.message;
    return error;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(name);
    errno = 0;
  }
  const int readError = errno;
  ::closedir(listing);
  if (readError != 0) {
    PlatformError error = errnoError(readError);
    error.message = folder + ": " + error.message;
    return error;
  }
  return Done{};
}

Status PosixTextFiles::createDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0777) != 0) {
    PlatformError error = errnoError(errno);
    error.message = "mkdir " + path + ": " + error.message;
    return error;
  }
  return Done{};
}

}  // namespace profiler
