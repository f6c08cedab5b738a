#pragma once

#include <optional>
#include <string>

#include "platform/linux/settings_ini.h"
#include "platform/settings_store/settings_store.h"

namespace profiler {

/// One INI file per application, "<configRoot>/<application>.ini" (see settings_ini.h).
class PosixSettingsStore final : public SettingsStore {
 public:
  /// The settings of the user running this process (userConfigRoot()).
  PosixSettingsStore();
  /// No root (no home folder at all): every application is missing.
  explicit PosixSettingsStore(std::optional<std::string> configRoot);

  Expected<std::string> readSetting(std::string_view application, std::string_view section,
                                    std::string_view name, std::string_view defaultText) override;
  Expected<std::vector<StoredSetting>> readSection(std::string_view application,
                                                   std::string_view section) override;

 private:
  /// The application's sections; empty when it has no file.
  Expected<std::vector<IniSection>> load(std::string_view application);

  std::optional<std::string> configRoot_;
};

/// $XDG_CONFIG_HOME when it is an absolute path, else "<home>/.config"; nothing without either.
std::optional<std::string> configRootFrom(const char* xdgConfigHome, const char* home);

/// The configuration folder of the user running this process.
std::optional<std::string> userConfigRoot();

}  // namespace profiler
