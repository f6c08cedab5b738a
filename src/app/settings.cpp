#include "app/settings.h"

#include "platform/environment/environment.h"

namespace profiler {
namespace {

void override(Environment& environment, const char* name, std::string& value) {
  // An unset variable keeps the built-in value.
  if (auto set = environment.get(name); set && !set->empty()) value = *set;
}

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isPlainMailAddress(std::string_view text) {
  size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos)
    return false;
  std::string_view local = text.substr(0, at);
  std::string_view domain = text.substr(at + 1);
  if (local.front() == '-' || local.front() == '.' || local.back() == '.') return false;
  // Of the local part's "atext" (RFC 5322 section 3.2.3) only what no mailto link, URL encoder or
  // shell script on the way reads as its own.
  for (char c : local) {
    if (!isAsciiLetterOrDigit(c) && std::string_view(".+-_=").find(c) == std::string_view::npos)
      return false;
  }
  // A host name: labels of letters, digits and '-', not starting or ending with '-'.
  if (domain.empty() || domain.size() > 253) return false;
  size_t start = 0;
  while (start <= domain.size()) {
    size_t dot = domain.find('.', start);
    std::string_view label =
        domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label) {
      if (!isAsciiLetterOrDigit(c) && c != '-') return false;
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

Settings Settings::fromEnvironment(Environment& environment) {
  Settings settings;
  override(environment, "PROFILER_SUPPORT_EMAIL", settings.supportEmail);
  override(environment, "PROFILER_PUBLIC_IP_HOST", settings.publicIpHost);
  override(environment, "PROFILER_TITLE", settings.applicationTitle);
  return settings;
}

}  // namespace profiler
