/*
 * Asks the service control manager how the Windows Audio service is doing and puts the answer into
 * a SoundServerHealth. It opens the manager, then the service, with query rights only, and reads
 * the start type and the current state. A service that is not installed still gives a result, with
 * the system's error text as its reason; other failures to open it or read its state give nothing.
 */
#include "platform/win32/audio_service.h"

// clang-format off
#include <windows.h>
#include <winsvc.h>
// clang-format on

#include <string>
#include <vector>

#include "platform/win32/error.h"

namespace profiler::win32 {
namespace {

// The name put in the result; the service itself is opened by its key name, Audiosrv.
constexpr const char* kServiceName = "Windows Audio";

// Owns one handle and closes it once; copying is barred because two owners would close it twice.
class ServiceHandle {
 public:
  explicit ServiceHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ServiceHandle() {
    if (handle_ != nullptr) CloseServiceHandle(handle_);
  }
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;
  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

// The start type; nothing when the configuration cannot be read.
std::optional<DWORD> startType(SC_HANDLE service) {
  DWORD needed = 0;
  // Asked with no buffer, the call fails and reports the size needed, which covers the structure
  // and the strings stored behind it.
  QueryServiceConfigW(service, nullptr, 0, &needed);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return std::nullopt;
  std::vector<unsigned char> buffer(needed);
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
  if (!QueryServiceConfigW(service, config, needed, &needed)) return std::nullopt;
  return config->dwStartType;
}

}  // namespace

const char* serviceStateWord(unsigned long state) {
  switch (state) {
    case SERVICE_STOPPED:
      return "stopped";
    case SERVICE_START_PENDING:
      return "start pending";
    case SERVICE_STOP_PENDING:
      return "stop pending";
    case SERVICE_RUNNING:
      return "running";
    case SERVICE_CONTINUE_PENDING:
      return "continue pending";
    case SERVICE_PAUSE_PENDING:
      return "pause pending";
    case SERVICE_PAUSED:
      return "paused";
    default:
      return "in an unknown state";
  }
}

std::optional<SoundServerHealth> audioServiceHealth() {
  ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (manager.get() == nullptr) return std::nullopt;
  SoundServerHealth health;
  health.name = kServiceName;
  health.isService = true;
  ServiceHandle service(
      OpenServiceW(manager.get(), L"Audiosrv", SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG));
  if (service.get() == nullptr) {
    const DWORD code = GetLastError();
    // Not installed (Wine has none): nothing says it should be there. Any other reason (denied)
    // leaves its state unknown.
    if (code != ERROR_SERVICE_DOES_NOT_EXIST) return std::nullopt;
    health.reason = errorText(code);
    return health;
  }
  // Installed, it is what plays every program's sound: disabled, it is as silent as stopped.
  const std::optional<DWORD> start = startType(service.get());
  health.expected = true;
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(service.get(), &status)) return std::nullopt;
  // Only running counts as answering; paused and the pending states do not, and their word becomes
  // the reason.
  health.answers = status.dwCurrentState == SERVICE_RUNNING;
  if (!health.answers) {
    health.reason = serviceStateWord(status.dwCurrentState);
    // An unreadable start type compares unequal here and adds nothing; a disabled, stopped service
    // reads "stopped (disabled)".
    if (start == SERVICE_DISABLED) health.reason += " (disabled)";
  }
  return health;
}

}  // namespace profiler::win32
