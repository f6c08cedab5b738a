// Preloaded into the program by a test (LD_PRELOAD): close() of a file that lies directly in the
// folder PROFILER_TEST_FAILING_CLOSE names closes the descriptor, then reports EIO, as a network
// file system does when the data written could not be stored after all. Every other close() is
// the C library's own.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using CloseCall = int (*)(int);

bool inFailingFolder(int fd) {
  const char* folder = std::getenv("PROFILER_TEST_FAILING_CLOSE");
  if (folder == nullptr || *folder == '\0') return false;
  char link[64] = "/proc/self/fd/";
  char number[24];
  int length = 0;
  for (unsigned value = static_cast<unsigned>(fd); length == 0 || value != 0; value /= 10) {
    number[length++] = static_cast<char>('0' + value % 10);
  }
  std::size_t at = std::strlen(link);
  while (length > 0) link[at++] = number[--length];
  link[at] = '\0';
  char target[PATH_MAX];
  const ssize_t size = ::readlink(link, target, sizeof target - 1);
  if (size <= 0) return false;
  target[size] = '\0';
  const std::size_t folderLength = std::strlen(folder);
  return std::strncmp(target, folder, folderLength) == 0 && target[folderLength] == '/' &&
         std::strchr(target + folderLength + 1, '/') == nullptr;
}

}  // namespace

extern "C" int close(int fd) {
  static const CloseCall real = reinterpret_cast<CloseCall>(::dlsym(RTLD_NEXT, "close"));
  const bool fail = fd >= 0 && inFailingFolder(fd);
  const int result = real(fd);
  if (!fail || result != 0) return result;
  errno = EIO;
  return -1;
}
