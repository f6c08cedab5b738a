#pragma once
// The companion product's per-user settings store: application -> section -> named text
// settings. On Windows the current user's registry area of the product's run time; on Linux one
// INI file per application in the user's configuration folder.

#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace profiler {

struct StoredSetting {
  std::string name;
  std::string value;

  bool operator==(const StoredSetting&) const = default;
};

/// Application, section and setting names match without regard to case; setting names come back
/// as stored. A missing application, section or setting is no error; an error means the store could
/// not be read (its text is for the --verbose log).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  /// The setting's text, or `defaultText` when the setting, its section or its application does
  /// not exist.
  virtual Expected<std::string> readSetting(std::string_view application, std::string_view section,
                                            std::string_view name,
                                            std::string_view defaultText) = 0;
  /// Every setting of the section in the store's own order; empty when the section or the
  /// application does not exist.
  virtual Expected<std::vector<StoredSetting>> readSection(std::string_view application,
                                                           std::string_view section) = 0;
};

}  // namespace profiler
