#pragma once
// The INI form of the settings store: "[section]" headers and "name=value" lines, each name and
// value escaped (\t, \n, \r, \\) so that one setting is one line.

#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store/settings_store.h"

namespace profiler {

struct IniSection {
  std::string name;
  std::vector<StoredSetting> settings;
};

/// The sections in file order, each with its settings in file order. Never fails: a byte-order
/// mark is skipped, CR LF is taken as a line end, lines before the first header, comment lines
/// (";" or "#") and lines without "=" are ignored, and duplicate names are all kept.
std::vector<IniSection> parseSettingsIni(std::string_view content);

/// "\t", "\n", "\r" and "\\" become TAB, LF, CR and "\"; any other backslash stays as it is.
std::string unescapeIniText(std::string_view text);

/// ASCII letters compared without regard to case, as registry key names are.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace profiler
