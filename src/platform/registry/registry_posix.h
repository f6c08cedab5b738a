#pragma once

#include <string>

#include "platform/registry/registry.h"

namespace profiler {

/// Linux has no registry: this view answers the paths the system reads from their Linux sources
/// below `root` (proc/cpuinfo, etc/cups/lpoptions). On a fixture tree (`liveSystem` false) it
/// leaves out what only the running system can answer: libcups and the X11 session.
class PosixRegistry final : public Registry {
 public:
  explicit PosixRegistry(std::string root = "/", bool liveSystem = true)
      : root_(std::move(root)), liveSystem_(liveSystem) {}
  Expected<RegistryData> read(std::string_view fullPath) override;

 private:
  std::string root_;
  bool liveSystem_;
};

}  // namespace profiler
