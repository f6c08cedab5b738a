#include <memory>

#include "platform/app_runtime_win32.h"
#include "platform/environment_win32.h"
#include "platform/platform.h"
#include "platform/registry_win32.h"
#include "platform/text_file_win32.h"
#include "platform/viewer_win32.h"

namespace profiler {
namespace {

class Win32Platform final : public HostPlatform {
 public:
  Win32Platform() {
    services_.runtime = &runtime_;
    services_.files = &files_;
    services_.viewer = &viewer_;
    services_.environment = &environment_;
    services_.registry = &registry_;
  }
  Platform& services() override { return services_; }

 private:
  Win32AppRuntime runtime_;
  Win32TextFiles files_;
  Win32Viewer viewer_;
  Win32Environment environment_;
  Win32Registry registry_;
  Platform services_;
};

}  // namespace

std::unique_ptr<HostPlatform> makeHostPlatform() { return std::make_unique<Win32Platform>(); }

}  // namespace profiler
