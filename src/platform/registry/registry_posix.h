#pragma once

#include "platform/linux/file_root.h"
#include "platform/registry/registry.h"

namespace profiler {

/// Linux has no registry: this view answers the paths the system reads from their Linux sources
/// below `root` (proc/cpuinfo, etc/cups/lpoptions). On a copied tree it leaves out what only the
/// running system can answer: libcups and the X11 session.
class PosixRegistry final : public Registry {
 public:
  explicit PosixRegistry(FileRoot root = {}) : root_(std::move(root)) {}
  Expected<RegistryData> read(std::string_view fullPath) override;

 private:
  FileRoot root_;
};

}  // namespace profiler
