#pragma once
// The default printer by CUPS' rules.

#include <functional>
#include <optional>
#include <string>

namespace profiler {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// CUPS' order without libcups: LPDEST; PRINTER unless it is the legacy "lp"; the Default
/// line of ~/.cups/lpoptions, then of <root>/etc/cups/lpoptions. Nothing when none names one
/// (the server's default needs IPP).
std::optional<std::string> defaultPrinterByHand(const EnvironmentLookup& environment,
                                                const std::string& root);

/// The default destination ("name" or "name/instance") from libcups when it is installed, which
/// applies the whole order including the server's default; else defaultPrinterByHand.
std::optional<std::string> defaultPrinter(const EnvironmentLookup& environment,
                                          const std::string& root);

}  // namespace profiler
