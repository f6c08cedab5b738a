/*
 * Fills the portable structures on Linux from text files read below root_ and parsed by helpers.
 * Nothing is kept between calls, so each question reads its files again.
 */
#include "platform/memory_and_os_version/memory_and_os_version_posix.h"

#include <sys/utsname.h>

#include <cerrno>

#include "platform/linux/linux_text.h"

namespace profiler {
Expected<MemoryStatus> PosixMemoryAndOsVersion::memory() {
  Expected<std::string> content = root_.read("proc/meminfo");
  if (!content) return content.error();
  std::optional<MemoryStatus> status = parseMeminfo(*content);
  if (!status) return failure(ErrorKind::Failed, "proc/meminfo has no MemTotal");
  return *status;
}

Expected<OsVersion> PosixMemoryAndOsVersion::osVersion() {
  Expected<std::string> release = root_.read("etc/os-release");
  if (!release) release = root_.read("usr/lib/os-release");
  struct utsname kernel {};
  if (::uname(&kernel) != 0) return errnoError(errno);
  OsVersion version;
  version.platform = OsPlatform::Linux;
  // A missing os-release is no error: the name is then made from empty text. major and minor stay
  // 0, since the description carries the version.
  version.description = osReleasePrettyName(release ? *release : std::string()) + ", " +
                        kernel.sysname + " " + kernel.release;
  return version;
}

}  // namespace profiler
