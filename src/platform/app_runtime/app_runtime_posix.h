#pragma once

#include <string>
#include <string_view>

#include "platform/app_runtime/app_runtime.h"

namespace profiler {

/// The documents folder named in an XDG user-dirs.dirs text, or "" when it names none.
std::string xdgDocumentsFolder(std::string_view userDirsContent, const std::string& home);

class PosixAppRuntime final : public AppRuntime {
 public:
  Expected<std::string> executableFolder() override;
  LocalDate localDate() override;
  LocalTime localTime() override;
  Expected<std::string> documentsFolder() override;
  std::optional<std::string> realPath(const std::string& folder) override;
  bool isWritableFolder(const std::string& folder) override;
  char pathSeparator() const override;
};

}  // namespace profiler
