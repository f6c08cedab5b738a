// The Linux services that answer from files, all rooted at one folder (a fixture tree).
#pragma once

#include <memory>
#include <string>

#include "platform/registry/registry_posix.h"
#include "platform/system_metrics/system_metrics_posix.h"
#include "platform/wmi_query/wmi_query_posix.h"

namespace profiler::test {

/// Each service reads below the same root; none asks the running system for more than it must
/// (the registry view leaves out libcups and the X11 session).
struct RootedLinuxServices {
  std::unique_ptr<Registry> registry;
  std::unique_ptr<SystemMetrics> systemMetrics;
  std::unique_ptr<WmiQuery> wmi;
};

/// The one place that builds them: a change of the services' constructors is made here.
inline RootedLinuxServices rootedLinuxServices(const std::string& root) {
  const FileRoot tree = FileRoot::fixture(root);
  return {std::make_unique<PosixRegistry>(tree), std::make_unique<PosixSystemMetrics>(tree),
          std::make_unique<PosixWmiQuery>(tree)};
}

}  // namespace profiler::test
