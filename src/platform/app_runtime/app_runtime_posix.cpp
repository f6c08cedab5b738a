#include "platform/app_runtime/app_runtime_posix.h"

#include <limits.h>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/app_runtime/app_runtime.h"
#include "platform/linux/file_root.h"

namespace profiler {
namespace {

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // Used when HOME is unset or empty. The entry lives in static storage, so its folder is copied
  // into the returned string at once.
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return {};
}

// Stops at one character so that the root stays "/" instead of becoming empty.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string xdgDocumentsFolder(std::string_view userDirsContent, const std::string& home) {
  // user-dirs.dirs lines look like XDG_DOCUMENTS_DIR="$HOME/Documents"
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  size_t pos = 0;
  while (pos < userDirsContent.size()) {
    size_t end = userDirsContent.find('\n', pos);
    // The last line may lack a newline; it then ends with the text, and pos moves past the size
    // and ends the loop.
    if (end == std::string_view::npos) end = userDirsContent.size();
    std::string_view line = userDirsContent.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // Entries for other folders and '#' comments are passed over. The first line with the key
    // decides, since every branch after this returns.
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    if (line.size() >= 2 && line.front() == '"') {
      size_t close = line.find('"', 1);
      if (close == std::string_view::npos) return {};
      line = line.substr(1, close - 1);
    }
    std::string value;
    if (line.substr(0, 5) == "$HOME") {
      // With home "/root", "$HOME/Documents" becomes "/root/Documents".
      value = home + std::string(line.substr(5));
    } else if (!line.empty() && line.front() == '/') {
      value = std::string(line);
    } else {
      return {};  // relative paths are not allowed by the format
    }
    return withoutTrailingSlash(value);
  }
  return {};
}

Expected<std::string> PosixAppRuntime::executableFolder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return failure(ErrorKind::Failed, std::strerror(errno));
  // readlink does not terminate its text, so the length has to come from n.
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return failure(ErrorKind::Failed, "no folder in " + path);
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

LocalDate PosixAppRuntime::localDate() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LocalTime PosixAppRuntime::localTime() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff (a glibc and BSD field) holds the offset of this very moment, daylight saving
  // included.
  return LocalTime{{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                   local.tm_hour,
                   local.tm_min,
                   local.tm_sec,
                   static_cast<int>(local.tm_gmtoff / 60)};
}

Expected<std::string> PosixAppRuntime::documentsFolder() {
  std::string home = homeFolder();
  if (home.empty()) return failure(ErrorKind::NotFound, "no home folder");
  std::string configHome;
  // The XDG rules accept only absolute paths here, so a relative value counts as unset.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && x[0] == '/') {
    configHome = x;
  } else {
    configHome = home + "/.config";
  }
  if (Expected<std::string> content = readWholeFile(configHome + "/user-dirs.dirs")) {
    std::string documents = xdgDocumentsFolder(*content, home);
    // A folder that is named but missing or not writable gives way to home.
    if (!documents.empty() && access(documents.c_str(), W_OK | X_OK) == 0) return documents;
  }
  return withoutTrailingSlash(home);
}

std::optional<std::string> PosixAppRuntime::realPath(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string path(resolved);
  std::free(resolved);
  return path;
}

bool PosixAppRuntime::isWritableFolder(const std::string& folder) {
  // Creating a file in a folder takes search permission as well as write permission.
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

char PosixAppRuntime::pathSeparator() const { return '/'; }

}  // namespace profiler
