#pragma once
// Win32 error codes as platform failures.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace profiler::win32 {

/// The system's own text for the error code, in UTF-8, without the trailing line break.
std::string errorText(std::uint32_t code);
/// "<what> failed, error <code>", for calls whose codes have no system text (COM, winmm).
std::string failedWithCode(std::string_view what, std::uint32_t code);
/// A failure of the matching kind carrying the system's text.
PlatformError errorFromCode(std::uint32_t code);
/// errorFromCode(GetLastError()).
PlatformError lastError();
/// The same, its text led by the call that failed ("GetComputerNameA: ...").
PlatformError lastError(std::string_view call);

}  // namespace profiler::win32
