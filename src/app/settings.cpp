#include "app/settings.h"

#include "platform/environment/environment.h"

namespace profiler {
namespace {

void override(Environment& environment, const char* name, std::string& value) {
  // An unset variable keeps the built-in value.
  if (auto set = environment.get(name); set && !set->empty()) value = *set;
}

}  // namespace

Settings Settings::fromEnvironment(Environment& environment) {
  Settings settings;
  override(environment, "PROFILER_SUPPORT_EMAIL", settings.supportEmail);
  override(environment, "PROFILER_PUBLIC_IP_HOST", settings.publicIpHost);
  override(environment, "PROFILER_TITLE", settings.applicationTitle);
  return settings;
}

}  // namespace profiler
