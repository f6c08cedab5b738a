#pragma once
// The platform services the system asks, bundled. The portable core sees only these interfaces;
// platform_posix.cpp and platform_win32.cpp put the host's implementations behind them.

#include <memory>

namespace profiler {

class AppRuntime;
class TextFiles;
class Viewer;
class Environment;
class Processor;
class DefaultPrinter;
class Taskbar;
class DirectX;
class LocaleInfo;
class ComputerAndAccount;
class SystemFolder;
class Uptime;
class SettingsStore;
class Download;
class Sockets;
class MemoryAndOsVersion;
class Display;
class Multimedia;
class SoundSystem;
class DriveInfo;
class ProcessSnapshot;
class Firmware;
class MailClient;

/// One service of each kind, always there: only an owner of the implementations makes one (see
/// owned_platform.h), so a collector never meets a missing service.
struct Platform {
  AppRuntime& runtime;
  TextFiles& files;
  Viewer& viewer;
  Environment& environment;
  Processor& processor;
  DefaultPrinter& printer;
  Taskbar& taskbar;
  DirectX& directX;
  LocaleInfo& locale;
  ComputerAndAccount& computerAndAccount;
  SystemFolder& systemFolder;
  Uptime& uptime;
  SettingsStore& settingsStore;
  Download& download;
  Sockets& sockets;
  MemoryAndOsVersion& memoryAndOs;
  Display& display;
  Multimedia& multimedia;
  SoundSystem& sound;
  DriveInfo& drives;
  ProcessSnapshot& processes;
  Firmware& firmware;
  MailClient& mail;
};

/// Owns the host's service implementations.
class HostPlatform {
 public:
  virtual ~HostPlatform() = default;
  virtual Platform& services() = 0;
};

/// The host's services, the display included; defined once per OS (platform_posix.cpp,
/// platform_win32.cpp).
std::unique_ptr<HostPlatform> makeHostPlatform();

}  // namespace profiler
