/*
 * Opens a file or its folder through xdg-open, found on PATH and started in a detached process.
 * Done means that the launch was handed off, not that a viewer appeared.
 */
#include "platform/viewer/viewer_posix.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace profiler {
namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (true) {
    size_t colon = rest.find(':');
    // An empty entry stands for the current folder: "/usr/bin::/bin" tries /usr/bin, then ".",
    // then /bin.
    std::string_view dir = rest.substr(0, colon);
    std::string candidate = dir.empty() ? std::string(".") : std::string(dir);
    candidate.append("/").append(program);
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

// Starts xdg-open on one file or folder.
Status startOpener(const std::string& path) {
  static const std::string kOpener = "xdg-open";
  if (!onPath(kOpener)) return failure(ErrorKind::NotFound, kOpener + " is not installed");
  // Fork twice so the viewer is not our child: nothing has to wait for it and no zombie stays.
  pid_t child = fork();
  if (child < 0) return failure(ErrorKind::Failed, std::strerror(errno));
  if (child == 0) {
    if (fork() == 0) {
      // A new session detaches the viewer from our terminal and its signals.
      setsid();
      int devnull = ::open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
      }
      char* argv[] = {const_cast<char*>(kOpener.c_str()), const_cast<char*>(path.c_str()), nullptr};
      execvp(argv[0], argv);
      // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers copied from
      // the parent, which would otherwise run or be flushed twice.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Reaps the middle process, which exits at once, so this wait does not last as long as the
  // viewer.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return Done{};
}

}  // namespace

Status PosixViewer::open(const std::string& path) { return startOpener(path); }

Status PosixViewer::openFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return startOpener(".");
  // "/r.txt" opens "/", and "out/r.txt" opens "out".
  return startOpener(slash == 0 ? std::string("/") : path.substr(0, slash));
}

}  // namespace profiler
