#include <memory>

#include "platform/app_runtime_posix.h"
#include "platform/drive_info_posix.h"
#include "platform/environment_posix.h"
#include "platform/platform.h"
#include "platform/process_snapshot_posix.h"
#include "platform/registry_posix.h"
#include "platform/text_file_posix.h"
#include "platform/viewer_posix.h"
#include "platform/wmi_query_posix.h"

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
  PosixDriveInfo drives_;
  PosixProcessSnapshot processes_;
  PosixWmiQuery wmi_;
  Platform services_;
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<PosixPlatform>(); }

}  // namespace profiler
