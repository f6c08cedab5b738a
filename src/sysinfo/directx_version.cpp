/*
 * Turns a DirectX version text into a release name by exact lookup in a fixed table, with an empty
 * string for a failed read, an unlisted text or a standard exception. GetDirectXVersion asks the
 * platform for the text, cuts it and hands it to directXReleaseName, which does the matching.
 */
#include "sysinfo/directx_version.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "platform/directx/directx.h"

namespace profiler {
namespace {

// The version is read into a 1024-byte buffer, of which the first 1023 bytes are text.
constexpr size_t kMaxVersionChars = 1023;

// Searched in this order; every version text occurs once.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kReleases{{
    {"4.02.0095", "1.0"},
    {"4.03.00.1096", "2.0"},
    {"4.04.0068", "3.0"},
    {"4.04.0069", "3.0"},
    {"4.05.00.0155", "5.0"},
    {"4.05.01.1721", "5.0"},
    {"4.05.01.1998", "5.0"},
    {"4.06.02.0436", "6.0"},
    {"4.07.00.0700", "7.0"},
    {"4.07.00.0716", "7.0a"},
    {"4.08.00.0400", "8.0"},
    {"4.08.01.0881", "8.1"},
    {"4.08.01.0810", "8.1"},
    {"4.09.0000.0900", "9.0"},
    {"4.09.0000.0901", "9.0a"},
    {"4.09.0000.0902", "9.0b"},
    {"4.09.00.0904", "9.0c"},
}};

}  // namespace

std::string directXReleaseName(std::string_view versionText) {
  for (const auto& [version, name] : kReleases) {
    if (versionText == version) return std::string(name);
  }
  return {};
}

std::string GetDirectXVersion(DirectX& directX, const DebugLog& log) {
  try {
    Expected<std::string> text = directX.directXVersion();
    if (!text) {
      if (log) log("DirectX version: " + text.error().message);
      return {};
    }
    std::string_view version(*text);
    // With no NUL in the text, find gives npos and min picks 1023 as the limit. "4.09.00.0904"
    // followed by NULs is cut to its 12 characters, which the exact comparison needs to arrive at
    // "9.0c".
    version = version.substr(0, std::min(version.find('\0'), kMaxVersionChars));
    return directXReleaseName(version);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace profiler
