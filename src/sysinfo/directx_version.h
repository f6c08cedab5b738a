#pragma once
// The DirectX release, named from the version number Windows keeps in the registry.

#include <string>
#include <string_view>

#include "common/run_step.h"

namespace profiler {

class DirectX;

/// The release name for a registry version text ("4.09.00.0904" -> "9.0c"); "" when the text is
/// not exactly one of the known versions.
std::string directXReleaseName(std::string_view versionText);

/// The installed release's name; "" when the version is missing or unknown. Never fails.
std::string GetDirectXVersion(DirectX& directX, const DebugLog& log = {});

}  // namespace profiler
