#pragma once

#include <string_view>

#include "platform/system_facts/system_facts.h"

namespace profiler {

/// A host name as Windows would name the computer: up to its first dot, otherwise whole.
std::string shortHostName(std::string_view hostName);

class PosixSystemFacts final : public SystemFacts {
 public:
  Expected<std::optional<std::string>> systemDirectory() override;
  Expected<std::string> computerName() override;
  std::optional<std::string> accountName() override;
  std::vector<std::string> networkAddresses() override;
  Expected<std::uint64_t> millisecondsSinceBoot() override;
  Status createDirectory(const std::string& path) override;
};

}  // namespace profiler
