#include <memory>

#include "platform/app_runtime/app_runtime_win32.h"
#include "platform/display/display_win32.h"
#include "platform/download/download_win32.h"
#include "platform/drive_info/drive_info_win32.h"
#include "platform/environment/environment_win32.h"
#include "platform/locale_info/locale_info_win32.h"
#include "platform/multimedia/multimedia_win32.h"
#include "platform/platform.h"
#include "platform/process_snapshot/process_snapshot_win32.h"
#include "platform/registry/registry_win32.h"
#include "platform/settings_store/settings_store_win32.h"
#include "platform/sockets/sockets_win32.h"
#include "platform/system_facts/system_facts_win32.h"
#include "platform/system_metrics/system_metrics_win32.h"
#include "platform/text_file/text_file_win32.h"
#include "platform/viewer/viewer_win32.h"
#include "platform/wmi_query/wmi_query_win32.h"

namespace profiler {
namespace {

class Win32Platform final : public HostPlatform {
 public:
  Win32Platform() : multimedia_(makeWin32Multimedia()) {
    services_.runtime = &runtime_;
    services_.files = &files_;
    services_.viewer = &viewer_;
    services_.environment = &environment_;
    services_.registry = &registry_;
    services_.locale = &locale_;
    services_.system = &system_;
    services_.settingsStore = &settingsStore_;
    services_.download = &download_;
    services_.sockets = &sockets_;
    services_.systemMetrics = &systemMetrics_;
    services_.display = &display_;
    services_.multimedia = multimedia_.get();
    services_.drives = &drives_;
    services_.processes = &processes_;
    services_.wmi = &wmi_;
  }
  Platform& services() override { return services_; }

 private:
  Win32AppRuntime runtime_;
  Win32TextFiles files_;
  Win32Viewer viewer_;
  Win32Environment environment_;
  Win32Registry registry_;
  Win32LocaleInfo locale_;
  Win32SystemFacts system_;
  Win32SettingsStore settingsStore_;
  Win32Download download_;
  Win32Sockets sockets_;
  Win32SystemMetrics systemMetrics_;
  Win32Display display_;
  std::unique_ptr<Multimedia> multimedia_;
  Win32DriveInfo drives_;
  Win32ProcessSnapshot processes_;
  Win32WmiQuery wmi_;
  Platform services_;
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<Win32Platform>(); }

}  // namespace profiler
