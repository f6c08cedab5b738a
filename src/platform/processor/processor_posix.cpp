#include "platform/processor/processor_posix.h"

#include "platform/linux/linux_text.h"

namespace profiler {

Expected<std::string> PosixProcessor::processorName() {
  Expected<std::string> cpuinfo = root_.read("proc/cpuinfo");
  if (!cpuinfo) return cpuinfo.error();
  std::string name = cpuinfoProcessorName(*cpuinfo);
  if (name.empty()) return failure(ErrorKind::NotFound, "proc/cpuinfo names no processor");
  return name;
}

}  // namespace profiler
