#pragma once
// The desktop's default application for a kind of file, as the freedesktop.org files name it:
// mimeapps.list (and the older defaults.list) choose a desktop entry, whose Name the user knows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profiler {

/// The desktop entries a mimeapps.list or defaults.list names for the MIME type in its
/// [Default Applications] group, in the order given ("gedit.desktop").
std::vector<std::string> defaultDesktopEntries(std::string_view list, std::string_view mimeType);

/// The Name of a desktop entry file's [Desktop Entry] group (not a translation); nullopt without.
std::optional<std::string> desktopEntryName(std::string_view entry);

/// Where the lists and the entries are looked for, most important first.
struct DesktopFolders {
  std::vector<std::string> config;  ///< $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
  std::vector<std::string> data;    ///< $XDG_DATA_HOME, then $XDG_DATA_DIRS
};

/// The folders the environment names, with the freedesktop.org defaults for those it does not.
DesktopFolders desktopFoldersFromEnvironment();

/// The Name of the default application for the MIME type: the first entry a list names that is
/// installed; nullopt when none is.
std::optional<std::string> defaultApplicationName(const DesktopFolders& folders,
                                                  std::string_view mimeType);

}  // namespace profiler
