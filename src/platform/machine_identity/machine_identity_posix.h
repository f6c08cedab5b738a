#pragma once

#include <string_view>

#include "platform/machine_identity/machine_identity.h"

namespace profiler {

/// A host name as Windows would name the computer: up to its first dot, otherwise whole.
std::string shortHostName(std::string_view hostName);

class PosixMachineIdentity final : public MachineIdentity {
 public:
  Expected<std::optional<std::string>> systemDirectory() override;
  Expected<std::string> computerName() override;
  std::optional<std::string> accountName() override;
  std::optional<std::string> accountHome() override;
  std::optional<std::string> accountFullName() override;
  std::optional<std::string> fullyQualifiedName() override;
  Expected<std::uint64_t> millisecondsSinceBoot() override;
};

}  // namespace profiler
