#include "platform/download/download_posix.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/linux/file_root.h"
#include "platform/linux/temporary_files.h"

namespace profiler {
namespace {

Status writeAll(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errnoError(errno);
    }
    // write may take fewer bytes than it was given; the rest follows in the next round.
    data += n;
    left -= static_cast<size_t>(n);
  }
  return Done{};
}

}  // namespace

PosixDownload::~PosixDownload() {
  // Destroying a thread that is still joinable would end the program.
  if (loader_.joinable()) loader_.join();
}

void PosixDownload::prepare() {
  // A finished thread stays joinable until it is joined, so this also holds once loading is done.
  if (loader_.joinable()) return;
  try {
    loader_ = std::thread([limits = limits_] { loadFetchLibrary(limits); });
  } catch (const std::system_error&) {
    // No thread to be had: the first fetch loads the library itself.
  }
}

void PosixDownload::deleteUrlCacheEntry(const std::string&) {
  // No URL cache on Linux; the request itself asks proxies for a fresh page.
}

Expected<std::string> PosixDownload::downloadToTempFile(const std::string& url) {
  Expected<std::string> page = fetchPage(url, limits_, &cancelled_);
  if (!page) return page.error();

  std::string folder = tempFolder_;
  if (folder.empty()) {
    const char* tmpdir = std::getenv("TMPDIR");
    folder = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
  }
  if (folder.back() != '/') folder.push_back('/');
  Expected<TemporaryFile> copy = createTemporaryFile(folder + "profiler-ip-");
  if (!copy) return copy.error();
  Status written = writeAll(copy->fd, *page);
  if (::close(copy->fd) != 0 && written) written = errnoError(errno);
  if (!written) {
    ::unlink(copy->path.c_str());
    forgetTemporaryFile(copy->slot);
    return written.error();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  registered_[copy->path] = copy->slot;
  return copy->path;
}

Expected<std::string> PosixDownload::readWholeFile(const std::string& path) {
  // The qualified name reaches the free function, which this method's own name hides.
  return profiler::readWholeFile(path, limits_.maxBodyBytes);
}

Status PosixDownload::removeFile(const std::string& path) {
  int result = ::unlink(path.c_str());
  // Saved at once, because the calls below may change errno.
  int error = errno;
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto found = registered_.find(path); found != registered_.end()) {
    forgetTemporaryFile(found->second);
    registered_.erase(found);
  }
  if (result != 0) return errnoError(error);
  return Done{};
}

}  // namespace profiler
