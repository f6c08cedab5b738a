#include "platform/directx/directx_posix.h"

namespace profiler {

Expected<std::string> PosixDirectX::directXVersion() {
  return failure(ErrorKind::NotSupported, "Linux has no DirectX");
}

}  // namespace profiler
