#pragma once
// The installed DirectX's version text. Windows keeps it in the registry
// (HKLM\SOFTWARE\Microsoft\DirectX\Version); Linux has no DirectX.

#include <string>

#include "common/expected.h"

namespace profiler {

class DirectX {
 public:
  virtual ~DirectX() = default;
  /// The text ("4.09.00.0904") as it is kept, NULs and all; not supported where there is no
  /// DirectX.
  virtual Expected<std::string> directXVersion() = 0;
};

}  // namespace profiler
