/*
 * Wraps banner texts in line breaks held inside one string.
 */
#include "report/report_banner.h"

namespace profiler {

std::string framedBanner(std::string_view text) {
  std::string line;
  // The CR LF that ReportFile::close() adds ends the second empty line.
  line.append(kCrLf).append(kCrLf).append(text).append(kCrLf).append(kCrLf);
  return line;
}

std::string bannerWithoutLeadingLines(std::string_view text) {
  std::string line(text);
  line.append(kCrLf).append(kCrLf);
  return line;
}

}  // namespace profiler
