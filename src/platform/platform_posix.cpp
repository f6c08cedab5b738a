#include <memory>

#include "platform/app_runtime/app_runtime_posix.h"
#include "platform/display/display_posix.h"
#include "platform/download/download_posix.h"
#include "platform/drive_info/drive_info_posix.h"
#include "platform/environment/environment_posix.h"
#include "platform/locale_info/locale_info_posix.h"
#include "platform/multimedia/multimedia_posix.h"
#include "platform/platform.h"
#include "platform/process_snapshot/process_snapshot_posix.h"
#include "platform/registry/registry_posix.h"
#include "platform/settings_store/settings_store_posix.h"
#include "platform/sockets/sockets_posix.h"
#include "platform/system_facts/system_facts_posix.h"
#include "platform/system_metrics/system_metrics_posix.h"
#include "platform/text_file/text_file_posix.h"
#include "platform/viewer/viewer_posix.h"
#include "platform/wmi_query/wmi_query_posix.h"

namespace profiler {
namespace {

class PosixPlatform final : public HostPlatform {
 public:
  PosixPlatform() {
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
    services_.multimedia = &multimedia_;
    services_.drives = &drives_;
    services_.processes = &processes_;
    services_.wmi = &wmi_;
  }
  Platform& services() override { return services_; }

 private:
  PosixAppRuntime runtime_;
  PosixTextFiles files_;
  PosixViewer viewer_;
  PosixEnvironment environment_;
  PosixRegistry registry_;
  PosixLocaleInfo locale_;
  PosixSystemFacts system_;
  PosixSettingsStore settingsStore_{userConfigRoot()};
  PosixDownload download_;
  PosixSockets sockets_;
  PosixSystemMetrics systemMetrics_;
  PosixDisplay display_;
  PosixMultimedia multimedia_;
  PosixDriveInfo drives_;
  PosixProcessSnapshot processes_;
  PosixWmiQuery wmi_;
  Platform services_;
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<PosixPlatform>(); }

}  // namespace profiler
