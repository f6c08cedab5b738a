#pragma once
// Facts about the machine: its system folder, its name, how long it has run; and making a folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/expected.h"

namespace profiler {

/// The buffer GetSystemDirectoryA is given, in characters.
inline constexpr std::size_t kSystemDirectoryBuffer = 144;

class SystemFacts {
 public:
  virtual ~SystemFacts() = default;
  /// The system folder (Windows' system32; on Linux the C library's folder). An error when the
  /// platform cannot say (GetSystemDirectoryA returned 0); nothing when the path does not fit
  /// the kSystemDirectoryBuffer buffer (the call then writes nothing).
  virtual Expected<std::optional<std::string>> systemDirectory() = 0;
  /// The computer's name; an error when the platform writes none.
  virtual Expected<std::string> computerName() = 0;
  /// The name of the account this program runs as; nothing when the platform cannot say.
  virtual std::optional<std::string> accountName() = 0;
  /// The numeric addresses (IPv4 dotted, IPv6 as the system writes it) of the machine's network
  /// interfaces, loopback ones left out; empty when there are none or they cannot be listed.
  virtual std::vector<std::string> networkAddresses() = 0;
  /// Milliseconds since the machine started, suspended time included; never wraps.
  virtual Expected<std::uint64_t> millisecondsSinceBoot() = 0;
  /// Creates one folder by its full path (its parent must exist).
  virtual Status createDirectory(const std::string& path) = 0;
};

}  // namespace profiler
