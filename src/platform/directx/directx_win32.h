#pragma once

#include "platform/directx/directx.h"

namespace profiler {

/// The registry value Windows keeps the version in (see win32/reg_edit.h).
class Win32DirectX final : public DirectX {
 public:
  Expected<std::string> directXVersion() override;
};

}  // namespace profiler
