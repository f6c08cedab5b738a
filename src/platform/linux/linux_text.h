#pragma once
// Parsers of the Linux text files behind the System Info values. They take the file's content,
// never a path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory_and_os_version/memory_and_os_version.h"

namespace profiler {

/// /proc/meminfo: MemTotal, MemAvailable (else MemFree+Buffers+Cached), and the commit space as
/// Windows counts its paging file: MemTotal+SwapTotal, free max(0, that − Committed_AS).
/// Nothing without MemTotal.
std::optional<MemoryStatus> parseMeminfo(std::string_view content);

/// os-release's PRETTY_NAME, unquoted; "Linux" when the file has none.
std::string osReleasePrettyName(std::string_view content);

/// The processor's name as /proc/cpuinfo gives it: "model name", else the best name the
/// architecture offers; "" when there is none.
std::string cpuinfoProcessorName(std::string_view content);

/// The "Default name[/instance]" line of an lpoptions file; nothing when there is none.
std::optional<std::string> lpoptionsDefaultDestination(std::string_view content);

}  // namespace profiler
