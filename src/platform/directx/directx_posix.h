#pragma once

#include "platform/directx/directx.h"

namespace profiler {

/// Always not supported.
class PosixDirectX final : public DirectX {
 public:
  Expected<std::string> directXVersion() override;
};

}  // namespace profiler
