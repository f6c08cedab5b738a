// The process list's cost as the number of processes grows: the /proc walk over a synthetic
// tree of N processes, and the whole listing (walk, list view rows, report lines).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/form_layout.h"
#include "inventory/process_list.h"
#include "platform/process_snapshot/process_snapshot_posix.h"
#include "toolkit/memory_toolkit.h"

namespace fs = std::filesystem;

namespace {

// A /proc of n processes, each with a stat line and an exe link, as the kernel shows them.
fs::path syntheticProc(int n) {
  fs::path root = fs::temp_directory_path() /
                  ("profiler-bench-proc-" + std::to_string(::getpid()) + "-" + std::to_string(n));
  if (fs::exists(root / "done")) return root;
  fs::remove_all(root);
  for (int pid = 1; pid <= n; ++pid) {
    fs::path dir = root / std::to_string(pid);
    fs::create_directories(dir);
    std::ofstream(dir / "stat") << pid << " (worker" << pid % 97
                                << ") S 1 1 1 0 -1 4194560 1234 0 0 0 5 3 0 0 20 0 1 0 300 "
                                   "12345678 1234 18446744073709551615 1 1 0 0 0 0 0 4096 0 0 "
                                   "0 0 17 3 0 0 0 0 0\n";
    fs::create_symlink("/usr/lib/program-" + std::to_string(pid % 97), dir / "exe");
  }
  std::ofstream(root / "done");
  return root;
}

void ProcWalk(benchmark::State& state) {
  fs::path proc = syntheticProc(static_cast<int>(state.range(0)));
  profiler::PosixProcessSnapshot snapshot(proc.string());
  for (auto _ : state) {
    auto taken = snapshot.take();
    benchmark::DoNotOptimize(taken);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ProcWalk)->Arg(100)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();

void ProcessesListingWhole(benchmark::State& state) {
  fs::path proc = syntheticProc(static_cast<int>(state.range(0)));
  profiler::PosixProcessSnapshot snapshot(proc.string());
  profiler::MemoryToolkit toolkit;
  toolkit.build(profiler::form1Layout());
  size_t bytes = 0;
  for (auto _ : state) {
    profiler::ProcessesListing(
        toolkit.listView("LvW"), toolkit.label("Processeslbl"), snapshot,
        [&](const profiler::ReportLine& line) { bytes += line.value.size() + 2; });
  }
  benchmark::DoNotOptimize(bytes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ProcessesListingWhole)->Arg(100)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();

void LiveProcWalk(benchmark::State& state) {
  profiler::PosixProcessSnapshot snapshot;
  size_t count = 0;
  for (auto _ : state) {
    auto taken = snapshot.take();
    count = taken ? taken->size() : 0;
  }
  state.counters["processes"] = static_cast<double>(count);
}
BENCHMARK(LiveProcWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
