#include "platform/mail_client/mail_client_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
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
                     "the e-mail program failed or did not start (xdg-email: the action failed, "
                     "exit status 4)");
    case 5:
      return failure(ErrorKind::Denied, "xdg-email may not read the report (exit status 5)");
    case 127:
      return failure(ErrorKind::NotFound, "xdg-email (xdg-utils) is not installed");
    default:
      return failure(ErrorKind::Failed, "xdg-email failed (exit status " + decimal(code) + ")");
  }
}

// RFC 3986's unreserved characters stand for themselves; every other byte becomes %HH, save those
// in `alsoKept`. Nothing of the result means anything to a shell, to echo or to the -compose
// syntax: no backslash, no quote, no comma, no blank.
std::string percentEncoded(std::string_view text, std::string_view alsoKept = {}) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved || (c != '\0' && alsoKept.find(c) != std::string_view::npos)) {
      out += c;
    } else {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    }
  }
  return out;
}

// A line break in a mailto: body is CR LF (RFC 6068, section 5).
std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// The report as xdg-email's own --attach would name it (readlink -f): absolute, links resolved,
// a readable file. xdg-email checks nothing in a URI it is given, so it is checked here.
Expected<std::string> attachableReport(const std::string& path) {
  char* resolved = path.empty() ? nullptr : realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    int error = path.empty() ? ENOENT : errno;
    return failure(error == EACCES ? ErrorKind::Denied : ErrorKind::NotFound,
                   "the report " + path + " cannot be attached: " + std::strerror(error));
  }
  std::string file(resolved);
  std::free(resolved);
  struct stat info {};
  if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return failure(ErrorKind::NotFound, "the report " + path + " is no file");
  }
  if (access(file.c_str(), R_OK) != 0) {
    return failure(ErrorKind::Denied, "the report " + path + " may not be read");
  }
  return file;
}

// The attach value, before the URI's own encoding. xdg-email decodes it into Thunderbird's
// attachment='...', where a quote before a comma ends the value and a comma starts another file,
// and then puts the whole -compose string through echo, which reads a backslash. A path with none
// of those goes as it is, as xdg-email's own --attach would hand it; any other goes as a file:
// URL, which carries each such character as %HH and names the same one file.
std::string attachValue(const std::string& file) {
  bool plain = true;
  for (char c : file) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == ',' || c == '\\' || byte < 0x20 || byte == 0x7F) plain = false;
  }
  return plain ? file : "file://" + percentEncoded(file, "/");
}

// One mailto: URI for xdg-email (RFC 6068): the address keeps its '@', each header value is
// encoded whole, so a typed '&', '=', '%' or '#' stays text.
std::string mailtoUri(const MailMessage& message, const std::string& file) {
  return "mailto:" + percentEncoded(message.to, "@") +
         "?subject=" + percentEncoded(message.subject) +
         "&body=" + percentEncoded(withCrLf(message.body)) +
         "&attach=" + percentEncoded(attachValue(file), "/:");
}

// "3 s", "250 ms".
std::string durationWords(std::chrono::milliseconds duration) {
  auto count = static_cast<std::int64_t>(duration.count());
  if (count % 1000 == 0) return decimal(count / 1000) + " s";
  return decimal(count) + " ms";
}

// How the helper is started, and freed however the call ends. It reads nothing and writes
// nothing over the caller's own output. It has its own process group, so that a Ctrl+C meant for
// this program does not close the mail program; the signals this program ignores (SIGPIPE) or
// blocks get their usual disposition there.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// What the helper answered within the bound, by its exit status.
Status awaitAnswer(pid_t child, std::chrono::milliseconds answerBound) {
  const auto deadline = std::chrono::steady_clock::now() + answerBound;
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
  // No answer yet (see the class comment): neither killed, since it may be the mail program
  // showing the message, nor counted as taken. It is reaped whenever it ends.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return failure(ErrorKind::Failed,
                 "xdg-email has not answered within " + durationWords(answerBound) +
                     ", so whether your e-mail program took the report is not known (if it "
                     "shows a new message with the report attached, you may send that one)");
}

}  // namespace

Status PosixMailClient::compose(const MailMessage& message, std::chrono::milliseconds answerBound) {
  // An address that begins with '-' would be read as an option by the echo in xdg-email that
  // decodes it; the caller checks the address fully, this only keeps the command what it says.
  if (message.to.empty() || message.to.front() == '-') {
    return failure(ErrorKind::Failed, "'" + message.to + "' is no e-mail address");
  }
  Expected<std::string> file = attachableReport(message.attachmentPath);
  if (!file) return file.error();
  std::vector<std::string> args = {kHelper, mailtoUri(message, *file)};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  pid_t child = 0;
  // posix_spawnp searches PATH itself and never involves a shell: the URI is one argument.
  int spawned =
      posix_spawnp(&child, kHelper, &setup.actions, &setup.attributes, argv.data(), environ);
  if (spawned == ENOENT) return fromExitStatus(127);
  if (spawned != 0) {
    return failure(ErrorKind::Failed,
                   std::string("xdg-email did not start: ") + std::strerror(spawned));
  }
  return awaitAnswer(child, answerBound);
}

}  // namespace profiler
