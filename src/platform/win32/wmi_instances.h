#pragma once
// WMI through COM: the instances of a class in ROOT\CIMV2, each a set of named property values.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/expected.h"

namespace profiler::win32 {

/// One value: none (a null property), text (UTF-8), an integer or a Boolean.
using WmiScalar = std::variant<std::monostate, std::string, std::int64_t, bool>;
/// A property's value: a scalar or an array of scalars (index 0 first).
using WmiValue =
    std::variant<std::monostate, std::string, std::int64_t, bool, std::vector<WmiScalar>>;

/// Property name to value; a property the instance does not carry is absent.
using WmiInstance = std::map<std::string, WmiValue, std::less<>>;

/// The class's instances in the order the provider yields them (IWbemLocator on ROOT\CIMV2 with
/// impersonation); a failure when the query itself cannot run (no service, unknown class).
Expected<std::vector<WmiInstance>> wmiInstancesOf(std::string_view className);

}  // namespace profiler::win32
