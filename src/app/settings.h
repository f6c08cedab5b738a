#pragma once
// The three settings of the system, each with a built-in value that an environment variable
// overrides.

#include <string>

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

}  // namespace profiler
