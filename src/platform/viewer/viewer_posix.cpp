#include "platform/viewer/viewer_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/linux/desktop_entries.h"

namespace profiler {
namespace {

constexpr const char* kOpener = "xdg-open";
// The status a child that could not exec the opener ends with.
constexpr int kNotStarted = 127;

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

std::string number(int value) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

Status fromWaitStatus(int status) {
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code == 0) return Done{};
    if (code == kNotStarted)
      return failure(ErrorKind::Failed, std::string(kOpener) + " did not start");
    return failure(ErrorKind::Failed,
                   std::string(kOpener) + " ended with exit status " + number(code));
  }
  if (WIFSIGNALED(status))
    return failure(ErrorKind::Failed,
                   std::string(kOpener) + " was ended by signal " + number(WTERMSIG(status)));
  return Done{};
}

// Watches the opener on a thread of its own: its exit status within the watch says whether it
// failed; after the watch it counts as started, and the thread stays to reap it when it ends.
void watch(pid_t child, const ViewerStarted& start) {
  std::thread([child, start] {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + Viewer::kWatch;
    int status = 0;
    while (Clock::now() < until) {
      pid_t ended = waitpid(child, &status, WNOHANG);
      if (ended == child) {
        start->result = fromWaitStatus(status);
        start->done.finish();
        return;
      }
      if (ended < 0 && errno != EINTR) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    start->done.finish();
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Starts xdg-open on one file or folder, in a session of its own and with its output discarded.
ViewerStarted startOpener(const std::string& path) {
  if (!onPath(kOpener))
    return startedWith(failure(ErrorKind::NotFound, std::string(kOpener) + " is not installed"));
  pid_t child = fork();
  if (child < 0) return startedWith(failure(ErrorKind::Failed, std::strerror(errno)));
  if (child == 0) {
    setsid();
    signal(SIGPIPE, SIG_DFL);
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    char* argv[] = {const_cast<char*>(kOpener), const_cast<char*>(path.c_str()), nullptr};
    execvp(argv[0], argv);
    _exit(kNotStarted);
  }
  auto start = std::make_shared<ViewerStart>();
  watch(child, start);
  return start;
}

}  // namespace

ViewerStarted PosixViewer::open(const std::string& path) { return startOpener(path); }

ViewerStarted PosixViewer::openFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return startOpener(".");
  return startOpener(slash == 0 ? std::string("/") : path.substr(0, slash));
}

std::string PosixViewer::viewerName() {
  // What xdg-open starts for the report: the desktop's default for plain text, by the name its
  // menus show.
  std::optional<std::string> name =
      defaultApplicationName(desktopFoldersFromEnvironment(), "text/plain");
  return name ? *name : "a text editor";
}

}  // namespace profiler
