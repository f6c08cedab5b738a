#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/computer_and_account/computer_and_account.h"
#include "platform/linux/file_root.h"

namespace profiler {

/// A host name as Windows would name the computer: up to its first dot, otherwise whole.
std::string shortHostName(std::string_view hostName);

/// The host's fully qualified name as the system's own files give it, no name server asked: the
/// first dotted name of the hosts line that names the host, else the host name when it is dotted,
/// else the host name and the resolver configuration's domain ("domain", or the first "search"
/// entry; the last of them wins, as in resolv.conf(5)).
std::optional<std::string> fullyQualifiedNameFrom(std::string_view hostName, std::string_view hosts,
                                                  std::string_view resolverConfiguration);

/// The identifier a machine-id file holds (machine-id(5): 32 hexadecimal digits and a line
/// break), its blanks trimmed; nothing when that leaves nothing.
std::optional<std::string> machineIdFrom(std::string_view content);

/// The host name and the effective user's passwd entry; etc/hosts, etc/resolv.conf and
/// etc/machine-id below its root.
class PosixComputerAndAccount final : public ComputerAndAccount {
 public:
  explicit PosixComputerAndAccount(FileRoot root = {}) : root_(std::move(root)) {}
  Expected<std::string> computerName() override;
  std::optional<std::string> fullyQualifiedName() override;
  std::optional<std::string> machineIdentifier() override;
  std::optional<std::string> accountName() override;
  std::optional<std::string> accountHome() override;
  std::optional<std::string> accountFullName() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
