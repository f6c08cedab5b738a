#pragma once
// The platform services the system asks, bundled. The portable core sees only these interfaces;
// platform_posix.cpp and platform_win32.cpp put the host's implementations behind them.

#include <memory>

namespace profiler {

class AppRuntime;
class TextFiles;
class Viewer;
class Environment;
class Registry;
class LocaleInfo;
class SystemFacts;
class SettingsStore;
class Download;
class Sockets;
class SystemMetrics;
class Display;
class Multimedia;
class DriveInfo;
class ProcessSnapshot;
class WmiQuery;

struct Platform {
  AppRuntime* runtime = nullptr;
  TextFiles* files = nullptr;
  Viewer* viewer = nullptr;
  Environment* environment = nullptr;
  Registry* registry = nullptr;
  LocaleInfo* locale = nullptr;
  SystemFacts* system = nullptr;
  SettingsStore* settingsStore = nullptr;
  Download* download = nullptr;
  Sockets* sockets = nullptr;
  SystemMetrics* systemMetrics = nullptr;
  Display* display = nullptr;
  Multimedia* multimedia = nullptr;
  DriveInfo* drives = nullptr;
  ProcessSnapshot* processes = nullptr;
  WmiQuery* wmi = nullptr;
};

/// Owns the host's service implementations.
class HostPlatform {
 public:
  virtual ~HostPlatform() = default;
  virtual Platform& services() = 0;
};

std::unique_ptr<HostPlatform> makeHostPlatform();

}  // namespace profiler
