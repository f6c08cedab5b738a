#include "platform/linux/folder_turn.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace profiler {

FolderTurn::FolderTurn(const std::string& folder, std::chrono::milliseconds patience) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = State::Held;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return;  // no such locks here (ENOLCK, EOPNOTSUPP, ...)
    if (std::chrono::steady_clock::now() >= giveUp) {
      state_ = State::Busy;
      return;
    }
    // The turn is held for the few writes and renames of one run: a short poll is enough, and
    // unlike a blocking flock it gives up on a run that is stopped while holding it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FolderTurn::~FolderTurn() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

void FolderTurn::flushEntries() {
  if (fd_ >= 0) ::fsync(fd_);
}

}  // namespace profiler
