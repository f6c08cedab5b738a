#include "platform/process_snapshot/process_snapshot_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/linux/file_root.h"

namespace profiler {
namespace {

// PF_KTHREAD in include/linux/sched.h: the task is a kernel thread, not a program.
constexpr std::uint64_t kKernelThreadFlag = 0x00200000;

// A /proc/<pid>/stat line is a few hundred bytes; the command name is at most 64.
constexpr size_t kStatLimit = 4096;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::optional<std::uint32_t> pidFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::uint32_t pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return pid;
}

std::optional<std::string> readSmallFileAt(int folder, const char* name) {
  Expected<std::string> content = readWholeFileAt(folder, name, kStatLimit);
  if (!content || content->empty()) return std::nullopt;
  return std::move(*content);
}

std::optional<std::string> readLinkAt(int folder, const char* name) {
  char buffer[4096];
  ssize_t got = ::readlinkat(folder, name, buffer, sizeof buffer);
  if (got <= 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(got));
}

// Nothing when the process is gone, is a kernel thread, or hands out nothing readable.
std::optional<std::string> processName(int procFolder, const char* pidName) {
  FileDescriptor process(::openat(procFolder, pidName, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!process.valid()) return std::nullopt;
  // The image file names the program; comm is cut to 15 bytes and can be renamed at will. A
  // kernel thread has no image, so a readable link also settles that the task is a program,
  // and stat (the costlier file) is read only for the rest.
  if (auto target = readLinkAt(process.get(), "exe")) {
    std::string name = exeBaseName(*target);
    if (!name.empty()) return name;
  }
  auto statText = readSmallFileAt(process.get(), "stat");
  if (!statText) return std::nullopt;
  auto stat = parseProcStat(*statText);
  if (!stat || (stat->flags & kKernelThreadFlag) != 0) return std::nullopt;
  return std::move(stat->comm);
}

}  // namespace

std::optional<ProcStat> parseProcStat(std::string_view content) {
  size_t open = content.find('(');
  size_t close = content.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return std::nullopt;
  }
  ProcStat stat;
  stat.comm = std::string(content.substr(open + 1, close - open - 1));
  // After ")": state, ppid, pgrp, session, tty_nr, tpgid, flags.
  std::string_view rest = content.substr(close + 1);
  int field = 0;
  size_t pos = 0;
  while (pos < rest.size()) {
    while (pos < rest.size() && rest[pos] == ' ') ++pos;
    size_t end = rest.find(' ', pos);
    if (end == std::string_view::npos) end = rest.size();
    if (pos == end) break;
    if (field == 6) {
      std::string_view text = rest.substr(pos, end - pos);
      while (!text.empty() && (text.back() == '\n')) text.remove_suffix(1);
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), stat.flags);
      if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
      return stat;
    }
    ++field;
    pos = end;
  }
  return std::nullopt;
}

std::string exeBaseName(std::string_view linkTarget) {
  constexpr std::string_view kDeleted = " (deleted)";
  if (linkTarget.size() >= kDeleted.size() &&
      linkTarget.substr(linkTarget.size() - kDeleted.size()) == kDeleted) {
    linkTarget.remove_suffix(kDeleted.size());
  }
  size_t slash = linkTarget.rfind('/');
  if (slash != std::string_view::npos) linkTarget.remove_prefix(slash + 1);
  return std::string(linkTarget);
}

PosixProcessSnapshot::PosixProcessSnapshot(std::string procFolder)
    : procFolder_(std::move(procFolder)) {}

Expected<std::vector<ProcessEntry>> PosixProcessSnapshot::take() {
  DIR* folder = ::opendir(procFolder_.c_str());
  if (folder == nullptr) {
    int error = errno;
    return failure(error == ENOENT   ? ErrorKind::NotFound
                   : error == EACCES ? ErrorKind::Denied
                                     : ErrorKind::Failed,
                   procFolder_ + ": " + std::strerror(error));
  }
  struct Pid {
    std::uint32_t id;
    std::string name;
  };
  std::vector<Pid> pids;
  while (dirent* entry = ::readdir(folder)) {
    if (auto pid = pidFromName(entry->d_name)) pids.push_back({*pid, entry->d_name});
  }
  // readdir yields ascending ids on today's kernels; the order is not promised.
  std::sort(pids.begin(), pids.end(), [](const Pid& a, const Pid& b) { return a.id < b.id; });

  std::vector<ProcessEntry> entries;
  entries.reserve(pids.size());
  for (const Pid& pid : pids) {
    if (auto name = processName(::dirfd(folder), pid.name.c_str())) {
      entries.push_back({std::move(*name), pid.id});
    }
  }
  ::closedir(folder);
  return entries;
}

}  // namespace profiler
