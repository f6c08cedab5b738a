#!/usr/bin/env python3
"""Measures the headless report against the physical floor (../shared/bench/floor.c).

Runs the floor and the program in alternation (A B A B ...), with the public-IP page served on
127.0.0.1 and no sound server, and prints the median wall time of each, the median of the per-pair
ratios, the peak memory, the window's start to first paint and "Create Problem File" to report
written (Qt offscreen, PROFILER_TIMING=press), and the cost of each extra running process (about
100 and about 3,000).

    bench/run-bench.py [--pairs N] [--build-dir build]
"""
import argparse
import http.server
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The floor lives in the shared folder beside the checkout (or beside the worktrees' folder).
FLOOR_SOURCE = next((p / "shared" / "bench" / "floor.c" for p in ROOT.parents
                     if (p / "shared" / "bench" / "floor.c").exists()),
                    ROOT.parent / "shared" / "bench" / "floor.c")


class PublicIpPage(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"<html><script>var ip = '203.0.113.7';</script></html>"
        self.send_response(200 if self.path == "/resources/tools/getpublicip.shtml" else 404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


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


def paired(floor_cmd, program_cmd, env, pairs):
    floor_times, program_times, ratios = [], [], []
    for _ in range(3):  # warm the caches
        wall(floor_cmd, env)
        wall(program_cmd, env)
    for _ in range(pairs):
        f = wall(floor_cmd, env)
        p = wall(program_cmd, env)
        floor_times.append(f)
        program_times.append(p)
        ratios.append(p / f)
    return statistics.median(floor_times), statistics.median(program_times), statistics.median(ratios)


def window_timing(window, env, out, runs):
    """Median of: spawn to the first paint line (ms), and the in-window press-to-report time (ms)."""
    firsts, presses = [], []
    wenv = dict(env, PROFILER_TIMING="press", PROFILER_TIMING_OUTPUT=str(out))
    if not wenv.get("DISPLAY"):
        wenv["QT_QPA_PLATFORM"] = "offscreen"
    for _ in range(runs):
        start = time.perf_counter()
        proc = subprocess.Popen([str(window)], env=wenv, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        try:
            for line in proc.stderr:
                if line.startswith("first paint:"):
                    firsts.append((time.perf_counter() - start) * 1e3)
                elif line.startswith("report written:"):
                    presses.append(float(line.split(":")[1].split()[0]))
            proc.wait(timeout=30)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    if not firsts or not presses:
        return None
    return statistics.median(firsts), statistics.median(presses)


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

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PublicIpPage)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    env = dict(os.environ)
    env["PROFILER_PUBLIC_IP_HOST"] = f"127.0.0.1:{server.server_address[1]}"
    for name in ("http_proxy", "HTTP_PROXY", "DISPLAY", "WAYLAND_DISPLAY", "CUPS_SERVER"):
        env.pop(name, None)
    env["XDG_RUNTIME_DIR"] = str(work)  # no sound server to find
    out = work / "reports"
    out.mkdir()
    floor_cmd = [str(floor), "-o", str(work / "floor.txt")]
    program_cmd = [str(program), "--report", "--name", "Bench Mark", "--problem", "Timing",
                   "--output-dir", str(out)]

    print(f"locale LANG={env.get('LANG', '')}, {process_count()} processes, {args.pairs} pairs")
    f, p, ratio = paired(floor_cmd, program_cmd, env, args.pairs)
    print(f"{'what':<34}{'floor':>10}{'program':>10}{'ratio':>8}  goal")
    print(f"{'headless report, wall (ms)':<34}{f*1e3:>10.2f}{p*1e3:>10.2f}{ratio:>8.2f}  <= 2.5")
    fm, pm = peak_kib(floor_cmd, env), peak_kib(program_cmd, env)
    print(f"{'peak memory (MiB)':<34}{fm/1024:>10.2f}{pm/1024:>10.2f}{pm/fm:>8.2f}  <= 10 MiB")

    window = program.parent / "computer-profiler-window"
    if window.exists():
        timed = window_timing(window, env, out, max(5, args.pairs // 4))
        if timed:
            print(f"{'window: start to first paint (ms)':<34}{'':>10}{timed[0]:>10.2f}{'':>8}  <= 250")
            print(f"{'window: press to report (ms)':<34}{'':>10}{timed[1]:>10.2f}{'':>8}  <= 50")
        else:
            print("window: no timing lines (is PROFILER_TIMING supported by this build?)")

    sleepers = []
    try:
        few = process_count()
        few_floor, few_time, _ = paired(floor_cmd, program_cmd, env, max(10, args.pairs // 2))
        for _ in range(args.extra):
            sleepers.append(subprocess.Popen(["sleep", "600"]))
        many = process_count()
        many_floor, many_time, _ = paired(floor_cmd, program_cmd, env, max(10, args.pairs // 2))
    finally:
        for s in sleepers:
            s.kill()
        for s in sleepers:
            s.wait()
    per = (many_time - few_time) / (many - few) * 1e6
    floor_per = (many_floor - few_floor) / (many - few) * 1e6
    print(f"{'per extra process (us)':<34}{floor_per:>10.2f}{per:>10.2f}{per/floor_per:>8.2f}  <= 4 "
          f"({few} -> {many} processes: {few_time*1e3:.2f} -> {many_time*1e3:.2f} ms)")
    server.shutdown()
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
