#pragma once

#include "platform/default_printer/default_printer.h"
#include "platform/linux/file_root.h"

namespace profiler {

/// libcups on the live system; on a copied tree etc/cups/lpoptions below `root` and the
/// environment.
class PosixDefaultPrinter final : public DefaultPrinter {
 public:
  explicit PosixDefaultPrinter(FileRoot root = {}) : root_(std::move(root)) {}
  Expected<std::string> defaultPrinter() override;

 private:
  FileRoot root_;
};

}  // namespace profiler
