/*
 * Looks up environment variables on a POSIX system with Windows' case-blind matching as a
 * fallback. An exact match from getenv wins; only without one are the process's entries scanned.
 */
#include <cstdlib>
#include <string>

#include "platform/environment_posix.h"

extern char** environ;

namespace profiler {
namespace {

// Folds ASCII letters only, so the result does not depend on the locale; other bytes must match
// exactly.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> PosixEnvironment::get(std::string_view name) {
  std::string key(name);
  if (const char* exact = std::getenv(key.c_str()); exact != nullptr) return std::string(exact);
  // Windows compares variable names without case; the first such variable wins.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    if (sameIgnoringCase(text.substr(0, equals), name)) return std::string(text.substr(equals + 1));
  }
  return std::nullopt;
}

}  // namespace profiler
