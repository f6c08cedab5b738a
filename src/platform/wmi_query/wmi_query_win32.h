#pragma once

#include "platform/wmi_query/wmi_query.h"

namespace profiler {

/// WMI through COM: IWbemLocator on ROOT\CIMV2 with impersonation.
class Win32WmiQuery final : public WmiQuery {
 public:
  Expected<std::vector<WmiInstance>> instancesOf(std::string_view className) override;
};

}  // namespace profiler
