#include "platform/settings_store/settings_store_posix.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/linux/file_root.h"

namespace profiler {
namespace {

// Far beyond any settings file; a bigger one is an error rather than a cut or a full memory.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr std::string_view kExtension = ".ini";

/// An application name is one file name, never a path.
bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

/// The application's file: the exact name, else the first (by name) that differs only in case.
std::optional<std::string> findApplicationFile(const std::string& root,
                                               std::string_view application) {
  std::string wanted = std::string(application) + std::string(kExtension);
  std::string exact = root + "/" + wanted;
  struct stat info {};
  if (::stat(exact.c_str(), &info) == 0) return exact;

  std::error_code error;
  std::vector<std::string> matches;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    std::string fileName = it->path().filename().string();
    if (sameNameIgnoringCase(fileName, wanted)) matches.push_back(std::move(fileName));
  }
  if (matches.empty()) return std::nullopt;
  return root + "/" + *std::min_element(matches.begin(), matches.end());
}

}  // namespace

PosixSettingsStore::PosixSettingsStore() : PosixSettingsStore(userConfigRoot()) {}

PosixSettingsStore::PosixSettingsStore(std::optional<std::string> configRoot)
    : configRoot_(std::move(configRoot)) {}

Expected<std::vector<IniSection>> PosixSettingsStore::load(std::string_view application) {
  if (!configRoot_ || !isPlainFileName(application)) return std::vector<IniSection>{};
  std::optional<std::string> path = findApplicationFile(*configRoot_, application);
  if (!path) return std::vector<IniSection>{};
  Expected<std::string> content = readWholeFile(*path, kMaxFileBytes);
  if (!content) {
    // Gone between the look and the read: as if it had never been there.
    if (content.error().kind == ErrorKind::NotFound) return std::vector<IniSection>{};
    return content.error();
  }
  return parseSettingsIni(*content);
}

Expected<std::vector<StoredSetting>> PosixSettingsStore::readSection(std::string_view application,
                                                                     std::string_view section) {
  Expected<std::vector<IniSection>> sections = load(application);
  if (!sections) return sections.error();
  // A section written twice (perhaps in other letter case) is one section, in file order.
  std::vector<StoredSetting> settings;
  for (IniSection& candidate : *sections) {
    if (!sameNameIgnoringCase(candidate.name, section)) continue;
    for (StoredSetting& setting : candidate.settings) settings.push_back(std::move(setting));
  }
  return settings;
}

Expected<std::string> PosixSettingsStore::readSetting(std::string_view application,
                                                      std::string_view section,
                                                      std::string_view name,
                                                      std::string_view defaultText) {
  Expected<std::vector<StoredSetting>> settings = readSection(application, section);
  if (!settings) return settings.error();
  // Setting names match without regard to case, as registry value names do; of duplicate names
  // the first counts, as INI readers commonly do.
  for (StoredSetting& setting : *settings) {
    if (sameNameIgnoringCase(setting.name, name)) return std::move(setting.value);
  }
  return std::string(defaultText);
}

std::optional<std::string> configRootFrom(const char* xdgConfigHome, const char* home) {
  // XDG base directories: a relative path in the variable is invalid and ignored.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return std::string(xdgConfigHome);
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config";
  return std::nullopt;
}

std::optional<std::string> userConfigRoot() {
  const char* home = std::getenv("HOME");
  std::string passwdHome;
  if (home == nullptr || home[0] == '\0') {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      passwdHome = found->pw_dir;
      home = passwdHome.c_str();
    }
  }
  return configRootFrom(std::getenv("XDG_CONFIG_HOME"), home);
}

}  // namespace profiler
