#pragma once
// Whose and which computer this run is on: the computer's names (its own, its fully qualified
// DNS name, the identifier the system gave it) and the account the program runs as (its name,
// home folder and the person's full name). Linux answers from the host name, passwd and the
// files below /etc; Windows from its computer-name and account calls and the registry.

#include <optional>
#include <string>

#include "common/expected.h"

namespace profiler {

class ComputerAndAccount {
 public:
  virtual ~ComputerAndAccount() = default;
  /// The computer's name; an error when the platform writes none.
  virtual Expected<std::string> computerName() = 0;
  /// The computer's fully qualified DNS name ("box.corp.example"), as the host name resolves;
  /// nothing when it has none.
  virtual std::optional<std::string> fullyQualifiedName() = 0;
  /// The identifier the system gave this installation once, for good (/etc/machine-id; the
  /// MachineGuid of HKLM\SOFTWARE\Microsoft\Cryptography), without surrounding blanks; nothing
  /// when it has none.
  virtual std::optional<std::string> machineIdentifier() = 0;
  /// The name of the account this program runs as; nothing when the platform cannot say.
  virtual std::optional<std::string> accountName() = 0;
  /// The account's home folder as the account database names it (passwd's home, the profile
  /// folder Windows keeps for the account), whatever the environment says; nothing when unknown.
  virtual std::optional<std::string> accountHome() = 0;
  /// The person's full name the account database keeps (the first field of passwd's GECOS, the
  /// account's display or full name on Windows); nothing when it keeps none.
  virtual std::optional<std::string> accountFullName() = 0;
};

}  // namespace profiler
