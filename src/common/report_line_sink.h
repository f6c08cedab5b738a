#pragma once

#include <functional>
#include <string_view>

namespace profiler {

/// Writes one line of the problem report (the window's PrintReportLine).
using ReportLineSink = std::function<void(std::string_view)>;

}  // namespace profiler
