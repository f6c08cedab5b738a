#include "platform/linux/file_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/number_format.h"

namespace profiler {
namespace {

PlatformError pathError(int error, const std::string& path) { return errnoError(error, path); }

PlatformError tooLarge(const std::string& path, std::size_t limit) {
  return failure(ErrorKind::Failed,
                 path + " is larger than " + decimal(static_cast<std::uint64_t>(limit)) + " bytes");
}

Expected<std::string> readOpenFile(int fd, const std::string& path, std::size_t limit) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return pathError(errno, path);
  if (S_ISDIR(status.st_mode)) {
    return failure(ErrorKind::Failed, path + " is a folder, not a regular file");
  }
  // A pipe, a terminal or a device could keep a read waiting for ever.
  if (!S_ISREG(status.st_mode)) return failure(ErrorKind::Failed, path + " is not a regular file");
  // A file that says it is larger is refused unread; /proc and /sys files say less than they hold,
  // so the count below still holds the limit.
  if (static_cast<std::uint64_t>(status.st_size) > limit) return tooLarge(path, limit);
  std::string content;
  // The size is a hint only: /proc files say 0 and /sys attributes 4096 whatever they hold.
  auto size = static_cast<std::size_t>(status.st_size);
  if (size > 0 && size <= limit) content.reserve(size + 1);
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return pathError(errno, path);
    }
    if (n == 0) break;
    if (content.size() + static_cast<std::size_t>(n) > limit) return tooLarge(path, limit);
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace

PlatformError errnoError(int error) {
  ErrorKind kind = ErrorKind::Failed;
  if (error == EACCES || error == EPERM || error == EROFS) kind = ErrorKind::Denied;
  if (error == ENOENT || error == ENOTDIR) kind = ErrorKind::NotFound;
  return failure(kind, std::strerror(error));
}

PlatformError errnoError(int error, std::string_view call) {
  PlatformError e = errnoError(error);
  e.message = std::string(call) + ": " + e.message;
  return e;
}

Expected<std::string> readWholeFile(const std::string& path, std::size_t limit) {
  return readWholeFileAt(AT_FDCWD, path, limit);
}

Expected<std::string> readWholeFileAt(int folder, const std::string& name, std::size_t limit) {
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
  int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all (ENXIO): what stands there is said, not the errno text.
    struct stat status {};
    if (error == ENXIO && ::fstatat(folder, name.c_str(), &status, 0) == 0 &&
        !S_ISREG(status.st_mode)) {
      return failure(ErrorKind::Failed, name + " is not a regular file");
    }
    return pathError(error, name);
  }
  Expected<std::string> content = readOpenFile(fd, name, limit);
  ::close(fd);
  return content;
}

FileRoot::FileRoot(std::string folder, bool liveSystem)
    : folder_(std::move(folder)), liveSystem_(liveSystem) {
  // path() looks at the last character of folder_, so it must not be empty.
  if (folder_.empty()) folder_ = "/";
}

std::string FileRoot::path(std::string_view inside) const {
  while (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
  std::string joined = folder_;
  // Root "/" gives "/proc/stat", and "/tmp/tree" gives "/tmp/tree/proc/stat".
  if (joined.back() != '/') joined.push_back('/');
  joined.append(inside);
  return joined;
}

Expected<std::string> FileRoot::read(std::string_view inside, std::size_t limit) const {
  return readWholeFile(path(inside), limit);
}

}  // namespace profiler
