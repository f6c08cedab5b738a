#pragma once
// The default printer by CUPS' rules.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/linux/file_root.h"

namespace profiler {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

struct CupsProbe {
  std::uint16_t port = 631;              ///< cupsd's port on this machine
  std::chrono::milliseconds bound{100};  ///< for each connection attempt
};

/// Whether a CUPS server could answer libcups, found the way its clients find one: CUPS_SERVER
/// (a socket that accepts a connection, or any host[:port]); a client.conf or Avahi's socket;
/// a socket under <root>/run/cups/ or <root>/var/run/cups/ that accepts a connection; else a
/// connection to 127.0.0.1 on `probe.port` accepted within `probe.bound`.
bool cupsServerCouldAnswer(const EnvironmentLookup& environment, const FileRoot& root,
                           const CupsProbe& probe = {});

/// CUPS' order without libcups: LPDEST; PRINTER unless it is the legacy "lp"; the Default
/// line of ~/.cups/lpoptions, then of <root>/etc/cups/lpoptions. Nothing when none names one
/// (the server's default needs IPP).
std::optional<std::string> defaultPrinterByHand(const EnvironmentLookup& environment,
                                                const FileRoot& root);

/// The default destination ("name" or "name/instance") from libcups when it is installed, which
/// applies the whole order including the server's default; else defaultPrinterByHand.
std::optional<std::string> defaultPrinter(const EnvironmentLookup& environment,
                                          const FileRoot& root);

}  // namespace profiler
