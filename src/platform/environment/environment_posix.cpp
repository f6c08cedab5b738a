/*
 * Looks up an environment variable by exact name, then without regard to case, and last among
 * values computed for a few Windows names. A variable that is set wins over the computed value,
 * even when it is empty. The lookups read the live process environment without a lock, so no other
 * thread may change it meanwhile.
 */
#include "platform/environment/environment_posix.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "common/ascii_case.h"

extern char** environ;

namespace profiler {
namespace {

// An empty variable counts as unset here, so an empty USER leads on to LOGNAME and then to the
// account.
std::optional<std::string> nonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// What Windows keeps in these variables, from where Linux keeps it.
Expected<std::string> windowsStandIn(std::string_view name) {
  if (equalsIgnoringAsciiCase(name, "temp")) return nonEmptyVariable("TMPDIR").value_or("/tmp");
  if (equalsIgnoringAsciiCase(name, "os")) {
    utsname host{};
    if (uname(&host) != 0) return failure(ErrorKind::Failed, std::strerror(errno));
    return std::string(host.sysname);
  }
  if (equalsIgnoringAsciiCase(name, "username")) {
    if (auto user = nonEmptyVariable("USER")) return *user;
    if (auto user = nonEmptyVariable("LOGNAME")) return *user;
    // getlogin() needs a terminal; the account of the effective user does not.
    if (const passwd* account = getpwuid(geteuid()); account != nullptr && account->pw_name) {
      // Copied at once, because getpwuid returns storage that a later call may overwrite.
      return std::string(account->pw_name);
    }
    return failure(ErrorKind::NotFound, "not set, and the user's account has no name");
  }
  if (equalsIgnoringAsciiCase(name, "systemdrive")) return std::string("/");
  if (equalsIgnoringAsciiCase(name, "windir")) return std::string("/usr");  // the vendor's system
  if (equalsIgnoringAsciiCase(name, "number_of_processors")) {
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf reports failure as -1, which this test catches as well.
    if (online < 1) return failure(ErrorKind::Failed, "the count of online processors is unknown");
    char digits[24];
    // to_chars writes no terminator; the returned end pointer gives the length.
    auto end = std::to_chars(digits, digits + sizeof digits, online).ptr;
    return std::string(digits, end);
  }
  return failure(ErrorKind::NotFound, "not set");
}

}  // namespace

Expected<std::string> PosixEnvironment::get(std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise.
  std::string key(name);
  if (const char* exact = std::getenv(key.c_str()); exact != nullptr) return std::string(exact);
  // Windows compares variable names without case; the first such variable wins.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    // The name ends at the first equals sign, so "Path=/a=b" has the name Path and the value
    // "/a=b".
    if (equalsIgnoringAsciiCase(text.substr(0, equals), name))
      return std::string(text.substr(equals + 1));
  }
  return windowsStandIn(name);
}

}  // namespace profiler
