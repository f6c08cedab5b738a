#pragma once
// Who and where this run is: the computer's name, the account's name, the system folder, and
// how long the machine has run.

#include <cstdint>
#include <optional>
#include <string>

#include "common/expected.h"

namespace profiler {

/// The buffer GetSystemDirectoryA is given, in characters.
inline constexpr std::size_t kSystemDirectoryBuffer = 144;

class MachineIdentity {
 public:
  virtual ~MachineIdentity() = default;
  /// The system folder (Windows' system32; on Linux the C library's folder). An error when the
  /// platform cannot say (GetSystemDirectoryA returned 0); nothing when the path does not fit
  /// the kSystemDirectoryBuffer buffer (the call then writes nothing).
  virtual Expected<std::optional<std::string>> systemDirectory() = 0;
  /// The computer's name; an error when the platform writes none.
  virtual Expected<std::string> computerName() = 0;
  /// The name of the account this program runs as; nothing when the platform cannot say.
  virtual std::optional<std::string> accountName() = 0;
  /// The account's home folder as the account database names it (passwd's home, the profile
  /// folder Windows keeps for the account), whatever the environment says; nothing when unknown.
  virtual std::optional<std::string> accountHome() = 0;
  /// The person's full name the account database keeps (the first field of passwd's GECOS, the
  /// account's display or full name on Windows); nothing when it keeps none.
  virtual std::optional<std::string> accountFullName() = 0;
  /// The computer's fully qualified DNS name ("box.corp.example"), as the host name resolves;
  /// nothing when it has none.
  virtual std::optional<std::string> fullyQualifiedName() = 0;
  /// The identifier the system gave this installation once, for good (/etc/machine-id; the
  /// MachineGuid of HKLM\SOFTWARE\Microsoft\Cryptography), without surrounding blanks; nothing
  /// when it has none.
  virtual std::optional<std::string> machineIdentifier() = 0;
  /// Milliseconds since the machine started, suspended time included; never wraps.
  virtual Expected<std::uint64_t> millisecondsSinceBoot() = 0;
};

}  // namespace profiler
