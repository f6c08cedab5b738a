#include "platform/process_snapshot/process_snapshot_posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace profiler {
namespace {

TEST(ParseProcStat, TakesTheNameBetweenTheFirstAndLastParenthesisAndTheFlags) {
  struct Case {
    const char* name;
    std::string content;
    std::optional<std::string> comm;
    std::uint64_t flags;
  };
  const Case cases[] = {
      {"plain", "1 (systemd) S 0 1 1 0 -1 4194560 1234 0", "systemd", 4194560},
      {"kernel thread", "2 (kthreadd) S 0 0 0 0 -1 2129984 0 0\n", "kthreadd", 2129984},
      {"parentheses and blanks in the name", "15 (my (odd) name) S 1 15 15 0 -1 64 1",
       "my (odd) name", 64},
      {"flags last on the line", "9 (x) R 1 9 9 0 -1 8\n", "x", 8},
      {"cut before the flags", "9 (x) R 1 9 9", std::nullopt, 0},
      {"no closing parenthesis", "9 (x R 1 9 9 0 -1 8", std::nullopt, 0},
      {"flags not a number", "9 (x) R 1 9 9 0 -1 zz 1", std::nullopt, 0},
      {"empty", "", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stat = parseProcStat(c.content);
    ASSERT_EQ(stat.has_value(), c.comm.has_value());
    if (!stat) continue;
    EXPECT_EQ(stat->comm, *c.comm);
    EXPECT_EQ(stat->flags, c.flags);
  }
}

TEST(ExeBaseName, DropsTheFolderAndTheDeletedMark) {
  struct Case {
    std::string target, name;
  };
  const Case cases[] = {
      {"/usr/bin/bash", "bash"},
      {"/usr/bin/python3.11 (deleted)", "python3.11"},
      {"/opt/my app/run (deleted) (deleted)", "run (deleted)"},
      {"/memfd:sealed (deleted)", "memfd:sealed"},
      {"noslash", "noslash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(exeBaseName(c.target), c.name);
  }
}

TEST(PosixProcessSnapshot, WalksAFixtureProcFolder) {
  PosixProcessSnapshot snapshot(PROFILER_FIXTURES "/linux/process-walk/proc");
  auto taken = snapshot.take();
  ASSERT_TRUE(taken.ok()) << taken.error().message;
  std::vector<std::pair<std::uint32_t, std::string>> seen;
  for (const auto& e : *taken) seen.emplace_back(e.processId, e.exeFile);
  // Ascending ids; kthreadd (2) left out; 15 falls back to comm; 99 and 1000 vanished.
  const std::vector<std::pair<std::uint32_t, std::string>> expected = {
      {1, "systemd"}, {7, "bash"}, {15, "my (odd) name"}, {120, "python3.11"}};
  EXPECT_EQ(seen, expected);
}

TEST(PosixProcessSnapshot, AMissingProcFolderIsAFailure) {
  PosixProcessSnapshot snapshot(PROFILER_FIXTURES "/linux/no-such-folder");
  auto taken = snapshot.take();
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(taken.error().kind, ErrorKind::NotFound);
}

double uptimeSeconds() {
  double seconds = 0;
  std::ifstream("/proc/uptime") >> seconds;
  return seconds;
}

// When the process started, in seconds since boot (proc(5): field 22 of stat, in clock ticks);
// nothing when it has ended.
std::optional<double> startSeconds(std::uint32_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t name = stat.rfind(')');
  if (name == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(name + 2));
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index) {
    if (index == 22) return std::stod(field) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  return std::nullopt;
}

// The live walk agrees with ps, allowing for processes that started or ended in between.
TEST(PosixProcessSnapshotLive, AgreesWithPs) {
  auto readPs = [] {
    std::map<std::uint32_t, std::string> processes;
    // ppid 2 and pid 2 are kernel threads (kthreadd and its children).
    FILE* ps = ::popen("ps -e -o pid=,ppid=,comm=", "r");
    if (ps == nullptr) return processes;
    std::array<char, 512> line;
    while (std::fgets(line.data(), line.size(), ps) != nullptr) {
      unsigned pid = 0, ppid = 0;
      int consumed = 0;
      if (std::sscanf(line.data(), "%u %u %n", &pid, &ppid, &consumed) < 2) continue;
      if (pid == 2 || ppid == 2) continue;
      std::string comm(line.data() + consumed);
      while (!comm.empty() && comm.back() == '\n') comm.pop_back();
      processes[pid] = comm;
    }
    ::pclose(ps);
    return processes;
  };
  // Seconds since boot, before the first ps run: a process started later may be missing from it.
  const double startedAfter = uptimeSeconds() - 1.0;
  auto before = readPs();
  if (before.empty()) GTEST_SKIP() << "ps is not available";
  PosixProcessSnapshot snapshot;
  auto taken = snapshot.take();
  auto after = readPs();
  ASSERT_TRUE(taken.ok()) << taken.error().message;

  std::set<std::uint32_t> ids;
  for (const auto& entry : *taken) {
    EXPECT_TRUE(ids.insert(entry.processId).second) << "id listed twice: " << entry.processId;
    EXPECT_FALSE(entry.exeFile.empty());
    EXPECT_EQ(entry.exeFile.find('/'), std::string::npos);
  }
  EXPECT_EQ(ids.count(static_cast<std::uint32_t>(::getpid())), 1u);
  // Every process ps saw both times is listed; every listed one was seen by ps at least once.
  for (const auto& [pid, comm] : before) {
    if (after.count(pid) && after.at(pid) == comm) {
      EXPECT_EQ(ids.count(pid), 1u) << pid << " " << comm;
    }
  }
  // A listed process that ps saw neither time lived only between the two runs of ps, however many
  // a loaded machine starts: if it still runs, it started after the first one.
  for (std::uint32_t pid : ids) {
    if (before.count(pid) || after.count(pid)) continue;
    if (std::optional<double> started = startSeconds(pid)) {
      EXPECT_GE(*started, startedAfter) << "process " << pid << " was listed but ps never saw it";
    }
  }
  // This process is listed under its image's name.
  auto self = std::find_if(taken->begin(), taken->end(), [](const ProcessEntry& e) {
    return e.processId == static_cast<std::uint32_t>(::getpid());
  });
  ASSERT_NE(self, taken->end());
  EXPECT_EQ(self->exeFile, "posix_platform_tests");
}

}  // namespace
}  // namespace profiler
