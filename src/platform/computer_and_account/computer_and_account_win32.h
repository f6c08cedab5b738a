#pragma once

#include "platform/computer_and_account/computer_and_account.h"

namespace profiler {

/// GetComputerNameA, GetComputerNameExW, GetUserNameA, the account's profile folder and record,
/// and the MachineGuid registry value; ANSI answers converted to UTF-8.
class Win32ComputerAndAccount final : public ComputerAndAccount {
 public:
  Expected<std::string> computerName() override;
  std::optional<std::string> fullyQualifiedName() override;
  std::optional<std::string> machineIdentifier() override;
  std::optional<std::string> accountName() override;
  std::optional<std::string> accountHome() override;
  std::optional<std::string> accountFullName() override;
};

}  // namespace profiler
