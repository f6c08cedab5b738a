#pragma once

#include "platform/machine_identity/machine_identity.h"

namespace profiler {

/// GetSystemDirectoryA, GetComputerNameA, GetUserNameA and GetTickCount64; ANSI answers converted
/// to UTF-8.
class Win32MachineIdentity final : public MachineIdentity {
 public:
  Expected<std::optional<std::string>> systemDirectory() override;
  Expected<std::string> computerName() override;
  std::optional<std::string> accountName() override;
  std::optional<std::string> accountHome() override;
  std::optional<std::string> accountFullName() override;
  std::optional<std::string> fullyQualifiedName() override;
  std::optional<std::string> machineIdentifier() override;
  Expected<std::uint64_t> millisecondsSinceBoot() override;
};

}  // namespace profiler
