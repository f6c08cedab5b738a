/*
 * Turns a path or an open descriptor into the bytes behind it, up to a cap. The path form opens
 * the file, lends the descriptor to the read loop and closes it whether or not the loop succeeded.
 * Failed open and read calls share one errno mapping, which sorts them into denied, not found or
 * plain failure.
 */
#include "platform/linux/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace profiler {

PlatformError errnoError(int error) {
  ErrorKind kind = ErrorKind::Failed;
  if (error == EACCES || error == EPERM || error == EROFS) kind = ErrorKind::Denied;
  if (error == ENOENT || error == ENOTDIR) kind = ErrorKind::NotFound;
  return failure(kind, std::strerror(error));
}

Expected<std::string> readWholeFile(const std::string& path, std::size_t limit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errnoError(errno);
  Expected<std::string> content = readWholeDescriptor(fd, path, limit);
  ::close(fd);
  return content;
}

Expected<std::string> readWholeDescriptor(int fd, const std::string& path, std::size_t limit,
                                          std::size_t expected) {
  std::string content;
  // One byte more than expected, so that the end shows without growing the buffer.
  if (expected > 0 && expected < limit) content.reserve(expected + 1);
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errnoError(errno);
    }
    if (n == 0) break;
    // Checked before appending, so the content never grows past the limit; a file of exactly limit
    // bytes still passes.
    if (content.size() + static_cast<std::size_t>(n) > limit) {
      return failure(ErrorKind::Failed, path + " is larger than expected");
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace profiler
