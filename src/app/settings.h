#pragma once
// The three settings of the system, each with a built-in value that an environment variable
// overrides.

#include <string>
#include <string_view>

namespace profiler {

class Environment;

struct Settings {
  std::string supportEmail = "support@veldmark.example";
  std::string publicIpHost = "www.veldmark.example";  ///< host[:port] of the public-IP page
  std::string applicationTitle = "Computer Profiler for Troubleshooting";

  /// PROFILER_SUPPORT_EMAIL, PROFILER_PUBLIC_IP_HOST and PROFILER_TITLE override the built-in
  /// values when set and not empty.
  static Settings fromEnvironment(Environment& environment);
};

/// Whether the text is one plain address (local@domain.example) that can go on a command line and
/// into a mailto link as it is: a local part of ASCII letters, digits and ".+-_=" not starting with
/// '-' or '.', a host name after the one '@'; so no blank, control, non-ASCII or mailto character.
bool isPlainMailAddress(std::string_view text);

}  // namespace profiler
