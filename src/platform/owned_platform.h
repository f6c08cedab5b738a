#pragma once
// The one wiring of the services: a host names its implementation types, in the order of
// Platform's members, and gets one object of each behind a Platform.

#include "platform/platform.h"

namespace profiler {

/// Owns one implementation per service, public so a test can set what a fake answers. Each type
/// must derive from the interface of the Platform member in the same place.
template <class RuntimeImpl, class FilesImpl, class ViewerImpl, class EnvironmentImpl,
          class ProcessorImpl, class PrinterImpl, class TaskbarImpl, class DirectXImpl,
          class LocaleImpl, class ComputerAndAccountImpl, class SystemFolderImpl, class UptimeImpl,
          class SettingsStoreImpl, class DownloadImpl, class SocketsImpl, class MemoryAndOsImpl,
          class DisplayImpl, class MultimediaImpl, class SoundImpl, class DrivesImpl,
          class ProcessesImpl, class FirmwareImpl, class MailImpl>
class OwnedPlatform : public HostPlatform {
 public:
  OwnedPlatform() : platform_{makePlatform()} {}
  // The Platform refers to the members: a copy would refer to the original's.
  OwnedPlatform(const OwnedPlatform&) = delete;
  OwnedPlatform& operator=(const OwnedPlatform&) = delete;

  Platform& services() override { return platform_; }

  RuntimeImpl runtime;
  FilesImpl files;
  ViewerImpl viewer;
  EnvironmentImpl environment;
  ProcessorImpl processor;
  PrinterImpl printer;
  TaskbarImpl taskbar;
  DirectXImpl directX;
  LocaleImpl locale;
  ComputerAndAccountImpl computerAndAccount;
  SystemFolderImpl systemFolder;
  UptimeImpl uptime;
  SettingsStoreImpl settingsStore;
  DownloadImpl download;
  SocketsImpl sockets;
  MemoryAndOsImpl memoryAndOs;
  DisplayImpl display;
  MultimediaImpl multimedia;
  SoundImpl sound;
  DrivesImpl drives;
  ProcessesImpl processes;
  FirmwareImpl firmware;
  MailImpl mail;

 private:
  Platform makePlatform() {
    return Platform{runtime,      files,    viewer,        environment, processor,
                    printer,      taskbar,  directX,       locale,      computerAndAccount,
                    systemFolder, uptime,   settingsStore, download,    sockets,
                    memoryAndOs,  display,  multimedia,    sound,       drives,
                    processes,    firmware, mail};
  }

  Platform platform_;  // last: made when every implementation is
};

}  // namespace profiler
