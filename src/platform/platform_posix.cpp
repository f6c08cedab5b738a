#include <memory>

#include "platform/app_runtime_posix.h"
#include "platform/environment_posix.h"
#include "platform/multimedia_posix.h"
#include "platform/platform.h"
#include "platform/registry_posix.h"
#include "platform/text_file_posix.h"
#include "platform/viewer_posix.h"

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
    services_.multimedia = &multimedia_;
  }
  Platform& services() override { return services_; }

 private:
  PosixAppRuntime runtime_;
  PosixTextFiles files_;
  PosixViewer viewer_;
  PosixEnvironment environment_;
  PosixRegistry registry_;
  PosixMultimedia multimedia_;
  Platform services_;
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<PosixPlatform>(); }

}  // namespace profiler
