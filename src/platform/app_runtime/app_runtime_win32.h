#pragma once

#include <string>

#include "platform/app_runtime/app_runtime.h"

namespace profiler {

/// The folder part of a Windows path: everything before the last '\\' or '/', keeping the
/// separator of a drive root ("C:\\"); "" when there is none.
std::string windowsFolderOf(const std::string& path);

class Win32AppRuntime final : public AppRuntime {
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
