#include "platform/download/download_posix.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/linux/http_get.h"
#include "platform/linux/read_file.h"

namespace profiler {
namespace {

Status writeAll(const std::string& path, const std::string& bytes) {
  // The file was created privately beforehand; never follow a link someone put in its place.
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errnoError(errno);
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      return errnoError(error);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) return errnoError(errno);
  return Done{};
}

}  // namespace

void PosixDownload::deleteUrlCacheEntry(const std::string&) {
  // No URL cache on Linux; the request itself asks proxies for a fresh page.
}

Expected<std::string> PosixDownload::createPrivateTempFile() {
  std::string folder = tempFolder_;
  if (folder.empty()) {
    const char* tmpdir = std::getenv("TMPDIR");
    folder = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
  }
  if (folder.back() != '/') folder.push_back('/');
  std::string pattern = folder + "profiler-ip-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp creates the file exclusively with mode 0600.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errnoError(errno);
  ::close(fd);
  return std::string(name.data());
}

Status PosixDownload::downloadToFile(const std::string& url, const std::string& path) {
  Expected<std::string> page = httpGet(url, limits_);
  if (!page) return page.error();
  return writeAll(path, *page);
}

Expected<std::string> PosixDownload::readWholeFile(const std::string& path) {
  return profiler::readWholeFile(path, limits_.maxBodyBytes);
}

Status PosixDownload::removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return errnoError(errno);
  return Done{};
}

}  // namespace profiler
