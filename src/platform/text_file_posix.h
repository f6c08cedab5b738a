#pragma once

#include "platform/text_file.h"

namespace profiler {

/// Report files on Linux hold the UTF-8 text unchanged.
class PosixTextFiles final : public TextFiles {
 public:
  Expected<std::unique_ptr<OutputTextFile>> createOrTruncate(const std::string& path) override;
};

}  // namespace profiler
