// computer-profiler on Linux: the launcher of both faces. It takes the face the command line asks
// for (faces/face_choice.h): the headless run, --help and --version run here and never load Qt;
// the window is the Qt window program, which it hands over to (beside it, or in libexec/).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_report.h"
#include "faces/face_choice.h"
#include "faces/linux_display/display_check.h"
#include "platform/app_runtime/app_runtime.h"
#include "platform/platform.h"

namespace {

// A program started with a standard descriptor closed would hand that number to the next file it
// opens (the report, say) and later write messages into it.
void keepStandardDescriptorsTaken() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// Whether standard output's reader has gone away: a pipe whose reading end is closed reports an
// error to poll(2), a socket whose peer closed a hang-up; a full disk or a file reports neither.
bool standardOutputReaderGone() {
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  return ::poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

// Hands over to the window program: beside this program in the build folder, in libexec/ once
// installed (bin/ is for commands). Returns only when it cannot be started.
int startWindowProgram(char** argv) {
  if (auto problem = profiler::windowDisplayProblem("computer-profiler")) {
    std::cerr << *problem;
    return profiler::kExitUsage;
  }
  auto host = profiler::makeHostPlatform();
  auto folder = host->services().runtime.executableFolder();
  signal(SIGPIPE, SIG_DFL);  // the window and what it starts get the usual disposition
  std::string window;
  for (const char* place : {"/", "/../libexec/computer-profiler/"}) {
    window = (folder ? *folder : std::string(".")) + place + "computer-profiler-window";
    execv(window.c_str(), argv);
    if (errno != ENOENT) break;
  }
  std::cerr << "computer-profiler: cannot start " << window << ": " << std::strerror(errno) << "\n";
  return profiler::kExitNotWritten;
}

// Ends the process once what it printed is out, without the libraries' exit handlers.
[[noreturn]] void leaveAtOnce(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  keepStandardDescriptorsTaken();
  // A reader that goes away early (| head) must not change the exit status: writing then fails
  // quietly, and the status still says whether the report was written.
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  const profiler::FaceChoice choice = profiler::chooseFace(args, profiler::CommandLineStyle::Posix);
  switch (choice.action) {
    case profiler::FaceAction::Window:
      return startWindowProgram(argv);
    case profiler::FaceAction::Headless: {
      int status = profiler::kExitNotWritten;
      {
        auto host = profiler::makeHostPlatform();
        status = profiler::runHeadlessReport(
            args, host->services(),
            {std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) != 0, standardOutputReaderGone});
      }
      // The run's own objects are gone by now: its threads joined, its temporary files removed,
      // its files closed. What exit() would still do is the loaded libraries' own clean-ups
      // (libcurl's TLS and Kerberos libraries, alsa-lib), which leave nothing behind that the
      // process's end does not free, and which every run would wait for.
      leaveAtOnce(status);
    }
    default:
      return profiler::answerWithText(choice, std::cout, std::cerr);
  }
}
