#include "platform/text_file/text_file_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/number_format.h"
#include "platform/linux/file_root.h"
#include "platform/linux/temporary_files.h"

namespace profiler {
namespace {

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

class PosixOutputFile final : public OutputTextFile {
 public:
  PosixOutputFile(TemporaryFile temporary, std::string finalPath)
      : temporary_(std::move(temporary)), finalPath_(std::move(finalPath)) {}
  ~PosixOutputFile() override { discard(); }

  void append(std::string_view utf8) override { buffer_.append(utf8); }

  Status close() override {
    if (temporary_.fd < 0) return failure(ErrorKind::Failed, "the file is already closed");
    // One write of the whole report: the run is short and the text is small.
    const char* data = buffer_.data();
    size_t left = buffer_.size();
    int error = 0;
    while (left > 0) {
      ssize_t n = ::write(temporary_.fd, data, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      data += n;
      left -= static_cast<size_t>(n);
    }
    if (::close(temporary_.fd) != 0 && error == 0) error = errno;
    temporary_.fd = -1;
    buffer_.clear();
    // rename() replaces the name itself: a link or a pipe there is never followed or opened.
    if (error == 0 && ::rename(temporary_.path.c_str(), finalPath_.c_str()) != 0) error = errno;
    if (error != 0) {
      discard();
      return errnoError(error);
    }
    forgetTemporaryFile(temporary_.slot);
    temporary_.slot = -1;
    temporary_.path.clear();
    return Done{};
  }

 private:
  void discard() {
    if (temporary_.fd >= 0) ::close(temporary_.fd);
    temporary_.fd = -1;
    if (!temporary_.path.empty()) ::unlink(temporary_.path.c_str());
    temporary_.path.clear();
    forgetTemporaryFile(temporary_.slot);
    temporary_.slot = -1;
  }

  TemporaryFile temporary_;
  std::string finalPath_;
  std::string buffer_;
};

}  // namespace

Expected<std::unique_ptr<OutputTextFile>> PosixTextFiles::createReplacing(const std::string& path) {
  // The temporary name does not grow with the final one, so a name that fits fits here too.
  auto temporary = createTemporaryFile(folderOf(path) + "/.computer-profiler-report-");
  if (!temporary) return temporary.error();
  return std::unique_ptr<OutputTextFile>(
      std::make_unique<PosixOutputFile>(std::move(*temporary), path));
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

Status PosixTextFiles::removeIfPresent(const std::string& path) {
  // unlink never removes a folder, and removes a link itself rather than what it points to.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Done{};
  return failure(errno == EACCES || errno == EPERM ? ErrorKind::Denied : ErrorKind::Failed,
                 path + ": " + std::strerror(errno));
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
