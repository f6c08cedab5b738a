/*
 * Opens the destination directly, gathers appended text in memory and writes it out in close.
 * Opening already empties an existing file, so its old content is gone before close runs.
 * Destruction without close releases the descriptor and drops the gathered text.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/text_file_posix.h"

namespace profiler {
namespace {

// Sorts errno values into kinds callers can tell apart; a read-only file system counts as denied,
// and unlisted values stay Failed.
PlatformError fromErrno(int error) {
  ErrorKind kind = ErrorKind::Failed;
  if (error == EACCES || error == EPERM || error == EROFS) kind = ErrorKind::Denied;
  if (error == ENOENT || error == ENOTDIR) kind = ErrorKind::NotFound;
  return failure(kind, std::strerror(error));
}

class PosixOutputFile final : public OutputTextFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void append(std::string_view utf8) override { buffer_.append(utf8); }

  Status close() override {
    if (fd_ < 0) return failure(ErrorKind::Failed, "the file is already closed");
    // One write of the whole report: the run is short and the text is small.
    const char* data = buffer_.data();
    size_t left = buffer_.size();
    int error = 0;
    // write may take only part: if 6 of 10 bytes go out, the next round sends the remaining 4. An
    // interrupted call is repeated.
    while (left > 0) {
      ssize_t n = ::write(fd_, data, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      data += n;
      left -= static_cast<size_t>(n);
    }
    if (::close(fd_) != 0 && error == 0) error = errno;
    // Marked closed even when close failed, so the destructor cannot close a descriptor number
    // that may since have been reused.
    fd_ = -1;
    buffer_.clear();
    if (error != 0) return fromErrno(error);
    return Done{};
  }

 private:
  int fd_;
  std::string buffer_;
};

}  // namespace

Expected<std::unique_ptr<OutputTextFile>> PosixTextFiles::createOrTruncate(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fromErrno(errno);
  return std::unique_ptr<OutputTextFile>(std::make_unique<PosixOutputFile>(fd));
}

}  // namespace profiler
