#pragma once

#include "platform/system_facts/system_facts.h"

namespace profiler {

/// GetSystemDirectoryA, GetComputerNameA, GetTickCount64 and CreateDirectoryW; ANSI answers
/// converted to UTF-8.
class Win32SystemFacts final : public SystemFacts {
 public:
  Expected<std::optional<std::string>> systemDirectory() override;
  Expected<std::string> computerName() override;
  std::optional<std::string> accountName() override;
  std::vector<std::string> networkAddresses() override;
  Expected<std::uint64_t> millisecondsSinceBoot() override;
  Status createDirectory(const std::string& path) override;
};

}  // namespace profiler
