#!/usr/bin/env python3
"""Measures the headless report against the physical floor (../shared/bench/floor.c).

Runs the floor and the program in pairs (which one starts first drawn at random), with the
public-IP page served on 127.0.0.1 by a separate process (bench/page-server.py) answering at once
and after 50 ms, and no sound server, and prints each figure beside its goal: the median wall time
of each side and the median of the per-pair ratios, the peak memory, libcurl's own load
(library-load-floor), the window's start to first paint against a minimal Qt window (one label,
built as minimal-qt-window; the two started in pairs, each pair on one core) and "Create Problem
File" to report written (Qt offscreen, PROFILER_TIMING=press), and the cost of each extra running
process (about 100 and about 3,000) against the floor's own.

    bench/run-bench.py [--pairs N] [--build-dir build]
"""
import argparse
import os
import pathlib
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The floor lives in the shared folder beside the checkout (or beside the worktrees' folder).
FLOOR_SOURCE = next((p / "shared" / "bench" / "floor.c" for p in ROOT.parents
                     if (p / "shared" / "bench" / "floor.c").exists()),
                    ROOT.parent / "shared" / "bench" / "floor.c")


PAGE_SERVER = ROOT / "bench" / "page-server.py"


def start_page_server(delay_ms):
    """The page server as a process of its own; returns it and the port it serves on."""
    server = subprocess.Popen([sys.executable, str(PAGE_SERVER), "--delay-ms", str(delay_ms)],
                              stdout=subprocess.PIPE, text=True)
    port = server.stdout.readline().strip()
    if not port.isdigit():
        server.kill()
        server.wait()
        raise RuntimeError("the page server did not start")
    return server, int(port)


def stop_page_server(server):
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def wall(command, env):
    # posix_spawn keeps the harness's own cost per run small and the same for both sides.
    devnull = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, env, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{command[0]} failed")
    return elapsed


def peak_kib(command, env):
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(result.stderr.strip().splitlines()[-1])


# Which side of a pair starts first is drawn at random (with a fixed seed): on a machine whose two
# cores run at different speeds, consecutive starts tend to land on alternate cores, and a fixed
# order then gives one side the faster core in every pair.
ORDER = random.Random(20261217)


def paired(floor_cmd, program_cmd, env, pairs):
    floor_times, program_times, ratios = [], [], []
    for _ in range(3):  # warm the caches
        wall(floor_cmd, env)
        wall(program_cmd, env)
    for _ in range(pairs):
        if ORDER.random() < 0.5:
            f = wall(floor_cmd, env)
            p = wall(program_cmd, env)
        else:
            p = wall(program_cmd, env)
            f = wall(floor_cmd, env)
        floor_times.append(f)
        program_times.append(p)
        ratios.append(p / f)
    return statistics.median(floor_times), statistics.median(program_times), statistics.median(ratios)


def window_run(window, env):
    """One start of a window: spawn to its first paint line (ms, None without one) and its
    press-to-report time (ms, None for a window that prints no such line)."""
    first = press = None
    start = time.perf_counter()
    proc = subprocess.Popen([str(window)], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        for line in proc.stderr:
            if line.startswith("first paint:"):
                first = (time.perf_counter() - start) * 1e3
            elif line.startswith("report written:"):
                press = float(line.split(":")[1].split()[0])
        proc.wait(timeout=30)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    return first, press


def on_one_core(core):
    """Keeps the harness, and the processes it starts, on the given core."""
    os.sched_setaffinity(0, {core})


def window_timing(minimal, window, env, runs):
    """The two windows started in alternation: the medians of each one's start to first paint and
    the median of the per-pair ratios; None when either window printed no first paint. Both
    windows of a pair run on the same core, the cores taking turns pair by pair: the work up to a
    window's first paint is on one thread, and the machine's cores need not be equally fast."""
    wenv = window_env(env, "paint")
    yards, firsts, ratios = [], [], []
    for _ in range(2):  # warm the caches
        window_run(minimal, wenv)
        window_run(window, wenv)
    cores = sorted(os.sched_getaffinity(0))
    try:
        for pair in range(runs):
            on_one_core(cores[pair % len(cores)])
            yard, _ = window_run(minimal, wenv)
            first, _ = window_run(window, wenv)
            if yard is None or first is None:
                return None
            yards.append(yard)
            firsts.append(first)
            ratios.append(first / yard)
    finally:
        os.sched_setaffinity(0, set(cores))
    return statistics.median(yards), statistics.median(firsts), statistics.median(ratios)


def press_timing(window, env, out, runs):
    """The median time from "Create Problem File" pressed to the report written, on every core
    (the run fetches the page on a thread of its own); None when the window prints no such line."""
    wenv = dict(window_env(env, "press"), PROFILER_TIMING_OUTPUT=str(out))
    window_run(window, wenv)  # warm the caches
    presses = [press for press in (window_run(window, wenv)[1] for _ in range(runs))
               if press is not None]
    return statistics.median(presses) if presses else None


def window_env(env, timing):
    wenv = dict(env, PROFILER_TIMING=timing)
    if not wenv.get("DISPLAY"):
        wenv["QT_QPA_PLATFORM"] = "offscreen"
    return wenv


def process_count():
    return sum(1 for name in os.listdir("/proc") if name.isdigit())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=40)
    parser.add_argument("--build-dir", default=str(ROOT / "build"))
    parser.add_argument("--extra", type=int, default=2900, help="extra processes for the scaling run")
    args = parser.parse_args()

    program = pathlib.Path(args.build_dir) / "computer-profiler"
    if not program.exists():
        sys.exit(f"build the program first: {program} is missing")
    if not FLOOR_SOURCE.exists():
        sys.exit(f"the floor is missing: {FLOOR_SOURCE}")
    work = pathlib.Path(tempfile.mkdtemp(prefix="profiler-bench-"))
    floor = work / "floor"
    subprocess.run(["cc", "-O2", "-o", str(floor), str(FLOOR_SOURCE)], check=True)

    env = dict(os.environ)
    for name in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                 "ALL_PROXY", "DISPLAY", "WAYLAND_DISPLAY", "CUPS_SERVER"):
        env.pop(name, None)
    env["XDG_RUNTIME_DIR"] = str(work)  # no sound server to find
    out = work / "reports"
    out.mkdir()
    floor_cmd = [str(floor), "-o", str(work / "floor.txt")]
    program_cmd = [str(program), "--report", "--name", "Bench Mark", "--problem", "Timing",
                   "--output-dir", str(out)]

    print(f"locale LANG={env.get('LANG', '')}, {process_count()} processes, {args.pairs} pairs")
    print(f"{'what':<40}{'floor':>10}{'program':>10}{'ratio':>8}  goal")
    server, port = start_page_server(0)
    try:
        env["PROFILER_PUBLIC_IP_HOST"] = f"127.0.0.1:{port}"
        f, p, ratio = paired(floor_cmd, program_cmd, env, args.pairs)
        print(f"{'headless report, page at once (ms)':<40}{f*1e3:>10.2f}{p*1e3:>10.2f}{ratio:>8.2f}"
              f"  ratio <= 2.5 (stretch 1.5)")
        fm, pm = peak_kib(floor_cmd, env), peak_kib(program_cmd, env)
        print(f"{'peak memory (MiB)':<40}{fm/1024:>10.2f}{pm/1024:>10.2f}{pm/fm:>8.2f}"
              f"  program <= 10 MiB")
        # What loading libcurl costs by itself, in the same alternation: the least a run that
        # fetches with it can take.
        loader = program.parent / "library-load-floor"
        if loader.exists():
            lf, lp, _ = paired(floor_cmd, [str(loader)], env, max(10, args.pairs // 2))
            lm = peak_kib([str(loader)], env)
            print(f"{'libcurl load alone (ms)':<40}{lf*1e3:>10.2f}{lp*1e3:>10.2f}{lp/lf:>8.2f}"
                  f"  (yardstick: dlopen + curl_global_init, nothing else)")
            print(f"{'libcurl load alone, peak memory (MiB)':<40}{fm/1024:>10.2f}{lm/1024:>10.2f}"
                  f"{lm/fm:>8.2f}  (yardstick)")

        window = program.parent / "computer-profiler-window"
        minimal = program.parent / "minimal-qt-window"
        if window.exists() and minimal.exists():
            runs = max(10, args.pairs // 2)
            timed = window_timing(minimal, window, env, runs)
            if timed:
                yard, first, ratio = timed
                print(f"{'window: start to first paint (ms)':<40}{yard:>10.2f}{first:>10.2f}"
                      f"{ratio:>8.2f}  ratio <= 1.25 (vs one-label Qt window)")
            else:
                print("window: no timing lines (is PROFILER_TIMING supported by this build?)")
            press = press_timing(window, env, out, runs)
            if press is not None:
                print(f"{'window: press to report (ms)':<40}{'':>10}{press:>10.2f}{'':>8}"
                      f"  <= 50")
        else:
            print("window: computer-profiler-window or minimal-qt-window not built")

        sleepers = []
        try:
            few = process_count()
            few_floor, few_time, _ = paired(floor_cmd, program_cmd, env, max(10, args.pairs // 2))
            for _ in range(args.extra):
                sleepers.append(subprocess.Popen(["sleep", "600"]))
            many = process_count()
            many_floor, many_time, _ = paired(floor_cmd, program_cmd, env,
                                              max(10, args.pairs // 2))
        finally:
            for s in sleepers:
                s.kill()
            for s in sleepers:
                s.wait()
        per = (many_time - few_time) / (many - few) * 1e6
        floor_per = (many_floor - few_floor) / (many - few) * 1e6
        per_ratio = per / floor_per if floor_per > 0 else float("inf")
        print(f"{'per extra process (us)':<40}{floor_per:>10.2f}{per:>10.2f}{per_ratio:>8.2f}"
              f"  ratio <= 1 ({few} -> {many} processes: {few_time*1e3:.2f} -> "
              f"{many_time*1e3:.2f} ms)")
    finally:
        stop_page_server(server)

    delay_ms = 50
    server, port = start_page_server(delay_ms)
    try:
        env["PROFILER_PUBLIC_IP_HOST"] = f"127.0.0.1:{port}"
        f, p, ratio = paired(floor_cmd, program_cmd, env, max(10, args.pairs // 2))
        print(f"{'headless report, page after 50 ms (ms)':<40}{f*1e3:>10.2f}{p*1e3:>10.2f}"
              f"{p*1e3/delay_ms:>8.2f}  program <= 1.1 x 50 ms = 55 ms (ratio to 50 ms)")
    finally:
        stop_page_server(server)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
