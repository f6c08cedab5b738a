#pragma once

#include "platform/settings_store/settings_store.h"

namespace profiler {

/// The settings area of the companion product's run time in the current user's registry:
/// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>.
class Win32SettingsStore final : public SettingsStore {
 public:
  Expected<std::string> readSetting(std::string_view application, std::string_view section,
                                    std::string_view name, std::string_view defaultText) override;
  Expected<std::vector<StoredSetting>> readSection(std::string_view application,
                                                   std::string_view section) override;
};

}  // namespace profiler
