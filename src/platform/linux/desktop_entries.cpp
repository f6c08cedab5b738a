/*
 * Finds the display name of the application that opens a MIME type by default.
 * defaultApplicationName goes through the association lists in folder order, gets entry names from
 * defaultDesktopEntries, and returns the first name desktopEntryName finds in an entry's file.
 * desktopFoldersFromEnvironment supplies the folders, the user's before the system's, and that
 * order decides which setting wins. Both parsers read their group through forEachLineOfGroup.
 */
#include "platform/linux/desktop_entries.h"

#include <cstdlib>

#include "platform/linux/file_root.h"

namespace profiler {
namespace {

constexpr std::size_t kListLimit = 1 << 20;

// Calls `line` with each line of the named group, without its line break.
template <class LineHandler>
void forEachLineOfGroup(std::string_view text, std::string_view group, LineHandler line) {
  bool inside = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view current = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    if (!current.empty() && current.front() == '[') {
      // Any other header ends the group, so a Name under "[Desktop Action new]" is not taken for
      // the entry's own. A group that appears twice is visited both times.
      inside = current == "[" + std::string(group) + "]";
      continue;
    }
    if (inside) line(current);
  }
}

// The value of `key=` on the line, or nullopt when the line sets another key.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
  if (line.substr(0, key.size()) != key) return std::nullopt;
  line.remove_prefix(key.size());
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  // The key must end here. "Name[de]=..." begins with "Name" but goes on with a bracket, so
  // translated names are passed over.
  if (line.empty() || line.front() != '=') return std::nullopt;
  line.remove_prefix(1);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  return line;
}

std::string variable(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset.
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

void appendFolders(std::vector<std::string>& into, std::string_view list) {
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    std::string_view folder = list.substr(0, colon);
    // Only absolute folders are kept: "/a::b:/c" gives "/a" and "/c". An empty list adds nothing.
    if (!folder.empty() && folder.front() == '/') into.emplace_back(folder);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
}

}  // namespace

std::vector<std::string> defaultDesktopEntries(std::string_view list, std::string_view mimeType) {
  std::vector<std::string> entries;
  forEachLineOfGroup(list, "Default Applications", [&](std::string_view line) {
    std::optional<std::string_view> value = valueOf(line, mimeType);
    while (value && !value->empty()) {
      const std::size_t semicolon = value->find(';');
      std::string_view entry = value->substr(0, semicolon);
      // Skips the gaps that doubled semicolons leave: "a.desktop;;b.desktop;" gives two entries,
      // in order of preference.
      if (!entry.empty()) entries.emplace_back(entry);
      *value =
          semicolon == std::string_view::npos ? std::string_view() : value->substr(semicolon + 1);
    }
  });
  return entries;
}

std::optional<std::string> desktopEntryName(std::string_view entry) {
  std::optional<std::string> name;
  forEachLineOfGroup(entry, "Desktop Entry", [&](std::string_view line) {
    // The walk cannot be stopped early, so later lines are ignored once a name is found.
    if (name) return;
    if (std::optional<std::string_view> value = valueOf(line, "Name"); value && !value->empty())
      name = std::string(*value);
  });
  return name;
}

DesktopFolders desktopFoldersFromEnvironment() {
  const std::string home = variable("HOME", "");
  DesktopFolders folders;
  // Without HOME the fallback must be empty; "/.config" would pass as an absolute folder.
  appendFolders(folders.config, variable("XDG_CONFIG_HOME", home.empty() ? "" : home + "/.config"));
  appendFolders(folders.config, variable("XDG_CONFIG_DIRS", "/etc/xdg"));
  appendFolders(folders.data,
                variable("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share"));
  appendFolders(folders.data, variable("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
  return folders;
}

std::optional<std::string> defaultApplicationName(const DesktopFolders& folders,
                                                  std::string_view mimeType) {
  // All lists from the config folders come before those from the data folders.
  std::vector<std::string> lists;
  for (const std::string& folder : folders.config) lists.push_back(folder + "/mimeapps.list");
  for (const std::string& folder : folders.data) {
    lists.push_back(folder + "/applications/mimeapps.list");
    lists.push_back(folder + "/applications/defaults.list");
  }
  for (const std::string& list : lists) {
    Expected<std::string> text = readWholeFile(list, kListLimit);
    if (!text) continue;
    for (const std::string& entry : defaultDesktopEntries(*text, mimeType)) {
      if (entry.find('/') != std::string::npos) continue;  // a name, never a path
      // An entry may be listed but not installed; then no folder has its file and the next entry
      // is tried. Of two files with the same name, the one in the earlier folder is read first.
      for (const std::string& folder : folders.data) {
        Expected<std::string> file = readWholeFile(folder + "/applications/" + entry, kListLimit);
        if (!file) continue;
        if (std::optional<std::string> name = desktopEntryName(*file)) return name;
      }
    }
  }
  return std::nullopt;
}

}  // namespace profiler
