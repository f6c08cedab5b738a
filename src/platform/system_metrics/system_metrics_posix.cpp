/*
 * Answers memory and version queries by reading Linux text files below a configurable root and
 * handing their content to parsers. Only the files follow the root: uname always describes the
 * running kernel.
 */
#include "platform/system_metrics/system_metrics_posix.h"

#include <sys/utsname.h>

#include <cerrno>

#include "platform/linux/linux_text.h"
#include "platform/linux/read_file.h"

namespace profiler {
namespace {

// Joins with exactly one slash between the parts: "/" and "" both give "/proc/meminfo", "/snap"
// gives "/snap/proc/meminfo".
std::string under(const std::string& root, const char* relative) {
  std::string path = root;
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path + relative;
}

}  // namespace

Expected<MemoryStatus> PosixSystemMetrics::memory() {
  Expected<std::string> content = readWholeFile(under(root_, "proc/meminfo"));
  if (!content) return content.error();
  std::optional<MemoryStatus> status = parseMeminfo(*content);
  if (!status) return failure(ErrorKind::Failed, "proc/meminfo has no MemTotal");
  return *status;
}

Expected<OsVersion> PosixSystemMetrics::osVersion() {
  Expected<std::string> release = readWholeFile(under(root_, "etc/os-release"));
  // The second path is tried after any failure of the first. If both fail, the query still
  // succeeds, with an empty text going to the name parser.
  if (!release) release = readWholeFile(under(root_, "usr/lib/os-release"));
  struct utsname kernel {};
  if (::uname(&kernel) != 0) return errnoError(errno);
  OsVersion version;
  version.platform = OsPlatform::Linux;
  version.description = osReleasePrettyName(release ? *release : std::string()) + ", " +
                        kernel.sysname + " " + kernel.release;
  return version;
}

}  // namespace profiler
