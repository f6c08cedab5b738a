#include "platform/mail_client/mail_client_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/number_format.h"

extern char** environ;

namespace profiler {
namespace {

const char* const kHelper = "xdg-email";

// xdg-email's exit statuses (xdg-email(1)), in words for the user.
Status fromExitStatus(int code) {
  switch (code) {
    case 0:
      return Done{};
    case 1:
      return failure(ErrorKind::Failed, "xdg-email refused its arguments (exit status 1)");
    case 2:
      return failure(ErrorKind::NotFound, "xdg-email did not find the report (exit status 2)");
    case 3:
      return failure(ErrorKind::NotFound,
                     "no e-mail program was found (xdg-email: a required tool is missing, exit "
                     "status 3)");
    case 4:
      return failure(ErrorKind::Failed,
                     "the e-mail program did not start (xdg-email: the action failed, exit "
                     "status 4)");
    case 5:
      return failure(ErrorKind::Denied, "xdg-email may not read the report (exit status 5)");
    case 127:
      return failure(ErrorKind::NotFound, "xdg-email (xdg-utils) is not installed");
    default:
      return failure(ErrorKind::Failed, "xdg-email failed (exit status " + decimal(code) + ")");
  }
}

// Frees what posix_spawn was given, however the call ends.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

Status PosixMailClient::compose(const MailMessage& message) {
  // An address that begins with '-' would be read as an option; the caller checks the address
  // fully, this only keeps the command line what it says.
  if (message.to.empty() || message.to.front() == '-') {
    return failure(ErrorKind::Failed, "'" + message.to + "' is no e-mail address");
  }
  std::vector<std::string> args = {kHelper,   "--utf8",     "--subject", message.subject,
                                   "--body",  message.body, "--attach",  message.attachmentPath,
                                   message.to};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  // Nothing to read, and nothing written over the caller's own output.
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Its own process group: a Ctrl+C meant for this program does not close the mail program. The
  // signals this program ignores (SIGPIPE) or blocks get their usual disposition there.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setsigmask(&setup.attributes, &noneBlocked);
  posix_spawnattr_setpgroup(&setup.attributes, 0);
  posix_spawnattr_setflags(&setup.attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t child = 0;
  // posix_spawnp searches PATH itself and never involves a shell: each text is one argument.
  int spawned =
      posix_spawnp(&child, kHelper, &setup.actions, &setup.attributes, argv.data(), environ);
  if (spawned == ENOENT) return fromExitStatus(127);
  if (spawned != 0) {
    return failure(ErrorKind::Failed,
                   std::string("xdg-email did not start: ") + std::strerror(spawned));
  }

  const auto deadline = std::chrono::steady_clock::now() + answerBound_;
  while (true) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      if (WIFEXITED(status)) return fromExitStatus(WEXITSTATUS(status));
      return failure(ErrorKind::Failed, "xdg-email ended by signal " + decimal(WTERMSIG(status)));
    }
    if (done < 0 && errno != EINTR) {
      return failure(ErrorKind::Failed, std::string("xdg-email: ") + std::strerror(errno));
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running: with some mail programs xdg-email waits until the program closes, so the
  // message is on the screen. It is left running and reaped whenever it ends.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return Done{};
}

}  // namespace profiler
