#!/usr/bin/env python3
"""Measures the report against two yardsticks: the fetch floor (floor.c built with libcurl's
headers and run with -u URL: the least gathering a report needs, libcurl loaded on a second
thread and the same page fetched, the file written whole or not at all) and "libcurl load alone"
(library-load-floor: dlopen and curl_global_init).

Runs the yardstick and the program in pairs (which one starts first drawn at random), with the
public-IP page served on 127.0.0.1 by a separate process (bench/page-server.py) answering at once
and after 50 ms, and no sound server, and prints each figure beside its goal: the median wall time
of each side and the median of the per-pair ratios, the median peak memory, libcurl's own load
(library-load-floor), the window's start to first paint against a minimal Qt window (one label,
built as minimal-qt-window; the two started in pairs, each pair on one core) and "Create Problem
File" to report written (Qt offscreen, PROFILER_TIMING=press), and the cost of each extra running
process (about 100 and about 3,000), and, under an Xvfb of its own, how soon the window repaints
what was hidden while its run waits 5 s for the page (bench/expose_probe.py), and the same of
the Windows program under Wine when scripts/test-windows has left its build and Wine prefix
(bench/win32_repaint.py).

Each timed row also says the machine's load (1-minute average) and process count when it was
measured: the machine is shared, and a row measured under load is to be measured again.

    bench/run-bench.py [--pairs N] [--build-dir build] [--floor-source ../shared/bench/floor.c]
"""
import argparse
import os
import pathlib
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import win32_repaint

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGE_SERVER = ROOT / "bench" / "page-server.py"
PAGE_PATH = "/resources/tools/getpublicip.shtml"
FLOOR_SOURCE = ROOT.parent / "shared" / "bench" / "floor.c"


def build_fetch_floor(source, work):
    """The fetch floor, compiled as its README says; None when the source or a compiler (or
    libcurl's headers) is missing."""
    compiler = shutil.which("cc")
    if not compiler or not source.exists():
        return None
    floor = work / "fetch-floor"
    built = subprocess.run([compiler, "-O2", "-DWITH_CURL", "-o", str(floor), str(source),
                            "-pthread", "-ldl"], capture_output=True, text=True)
    if built.returncode != 0:
        print(f"fetch floor: {source} does not build: {built.stderr.strip()[:200]}")
        return None
    return floor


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


def peak_kib(command, env, runs=11):
    """The median peak memory (KiB) of several runs: one run's peak moves by a few hundred KiB."""
    peaks = []
    for _ in range(runs):
        result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                check=True)
        peaks.append(int(result.stderr.strip().splitlines()[-1]))
    return statistics.median(peaks)


# Which side of a pair starts first is drawn at random (with a fixed seed): on a machine whose two
# cores run at different speeds, consecutive starts tend to land on alternate cores, and a fixed
# order then gives one side the faster core in every pair.
ORDER = random.Random(20261217)


def window_run(window, env, core=None):
    """One start of a window (on the given core only, when one is given): spawn to its first
    paint line (ms, None without one) and its press-to-report time (ms, None for a window that
    prints no such line)."""
    first = press = None
    pin = (lambda: os.sched_setaffinity(0, {core})) if core is not None else None
    start = time.perf_counter()
    proc = subprocess.Popen([str(window)], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, preexec_fn=pin)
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


def window_timing(minimal, window, env, runs):
    """The two windows started in alternation: the medians of each one's start to first paint and
    the median of the per-pair ratios; None when either window printed no first paint. Both
    windows of a pair run on the same core, the cores taking turns pair by pair: the work up to a
    window's first paint is on one thread, and the machine's cores need not be equally fast. The
    harness waits for the line on the other cores: on the window's core it would read the line
    only when the window gives the core up, after whatever the window does once it has painted."""
    wenv = window_env(env, "paint")
    yards, firsts, ratios = [], [], []
    for _ in range(2):  # warm the caches
        window_run(minimal, wenv)
        window_run(window, wenv)
    cores = sorted(os.sched_getaffinity(0))
    try:
        for pair in range(runs):
            core = cores[pair % len(cores)]
            os.sched_setaffinity(0, (set(cores) - {core}) or {core})
            yard, _ = window_run(minimal, wenv, core)
            first, _ = window_run(window, wenv, core)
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


def paired_ratios(yard_cmd, program_cmd, env, pairs, extra_ms=0.0):
    """Pairs of the yardstick and the program: the medians of each side (ms) and the median of
    the per-pair ratios program / (extra_ms + yardstick)."""
    yards, programs, ratios = [], [], []
    for _ in range(3):  # warm the caches
        wall(yard_cmd, env)
        wall(program_cmd, env)
    for _ in range(pairs):
        if ORDER.random() < 0.5:
            y = wall(yard_cmd, env)
            p = wall(program_cmd, env)
        else:
            p = wall(program_cmd, env)
            y = wall(yard_cmd, env)
        yards.append(y * 1e3)
        programs.append(p * 1e3)
        ratios.append(p * 1e3 / (extra_ms + y * 1e3))
    return statistics.median(yards), statistics.median(programs), statistics.median(ratios)


def start_xvfb():
    """An X server of our own; returns it and its display name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number.decode().strip()


def repaint_answers(window, env, out, wait_ms, probes):
    """Under an X server of our own: the medians and the largest of the repaint answers (ms) of
    the idle window, of the window while its run waits wait_ms for the page, and whether a
    stopped window answers at all (it must not: else the probe measured the server, not the
    program)."""
    from expose_probe import ExposeProbe
    xvfb, display = start_xvfb()
    probe = None
    try:
        probe = ExposeProbe(display)
        base = dict(env, DISPLAY=display)
        base.pop("QT_QPA_PLATFORM", None)
        results = {}
        # The idle window, and the same window stopped.
        proc = subprocess.Popen([str(window)], env=base, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            target = probe.find(display, "Computer Profiler")
            time.sleep(1.0)
            idle = [probe.probe(target) for _ in range(probes)]
            results["idle"] = idle
            proc.send_signal(signal.SIGSTOP)
            results["stopped"] = probe.probe(target, timeout=1.0)
            proc.send_signal(signal.SIGCONT)
        finally:
            proc.kill()
            proc.wait()
        # The window whose run waits for the page: pressed right after its first paint.
        wenv = dict(base, PROFILER_TIMING="press", PROFILER_TIMING_OUTPUT=str(out))
        proc = subprocess.Popen([str(window)], env=wenv, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        try:
            proc.stderr.readline()  # "first paint: ..."; the press follows at once
            target = probe.find(display, "Computer Profiler")
            time.sleep(0.5)
            busy = []
            deadline = time.monotonic() + wait_ms / 1000.0 - 1.0
            while time.monotonic() < deadline and len(busy) < probes:
                busy.append(probe.probe(target))
            results["busy"] = busy
            # The press's own line: the probes fell inside the wait only when it took that long.
            results["press"] = None
            for line in proc.stderr:
                if line.startswith("report written:"):
                    results["press"] = float(line.split(":")[1].split()[0])
            proc.wait(timeout=wait_ms / 1000.0 + 30)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        return results
    finally:
        if probe:
            probe.close()
        xvfb.terminate()
        xvfb.wait()


def load_line():
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def machine_now():
    """The 1-minute load average and the process count, as a row's last column."""
    with open("/proc/loadavg") as loadavg:
        load = loadavg.read().split()[0]
    return f"load {load}, {process_count()} proc"


def show(what, yard, program, ratio, goal, machine=""):
    def cell(v):
        return f"{v:>10.2f}" if v is not None else f"{'':>10}"
    print(f"{what:<44}{cell(yard)}{cell(program)}{ratio:>8.2f}  {goal}"
          + (f"  [{machine}]" if machine else ""))


def show_repaints(face, answers):
    def summary(values):
        got = [v for v in values if v is not None]
        missed = len(values) - len(got)
        if not got:
            return f"no answer in {len(values)} probes"
        return (f"median {statistics.median(got):.2f} ms, largest {max(got):.2f} ms, "
                f"{len(got)} probes" + (f", {missed} unanswered" if missed else ""))
    print(f"{face + ': repaint answer, idle':<52}  {summary(answers['idle'])}")
    press = answers["press"]
    print(f"{face + ': repaint answer, 5 s page wait':<52}  {summary(answers['busy'])}"
          f"  goal: within 50 ms (press to report "
          + (f"{press:.0f} ms)" if press is not None else "not seen)"))
    stopped = answers["stopped"]
    print(f"{face + ': repaint answer, process stopped':<52}  "
          + ("none within 1 s (the probe sees the program's drawing)" if stopped is None
             else f"{stopped:.2f} ms: the probe does not tell the program's drawing"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=40)
    parser.add_argument("--build-dir", default=str(ROOT / "build"))
    parser.add_argument("--extra", type=int, default=2900, help="extra processes for the scaling run")
    parser.add_argument("--skip-scaling", action="store_true", help="no per-process scaling run")
    parser.add_argument("--floor-source", default=str(FLOOR_SOURCE),
                        help="floor.c, built with -DWITH_CURL as the fetch floor")
    args = parser.parse_args()

    program = pathlib.Path(args.build_dir) / "computer-profiler"
    loader = program.parent / "library-load-floor"
    window = program.parent / "computer-profiler-window"
    minimal = program.parent / "minimal-qt-window"
    for needed in (program, loader):
        if not needed.exists():
            sys.exit(f"build it first: {needed} is missing")
    work = pathlib.Path(tempfile.mkdtemp(prefix="profiler-bench-"))

    env = dict(os.environ)
    for name in ("http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                 "ALL_PROXY", "DISPLAY", "WAYLAND_DISPLAY", "CUPS_SERVER"):
        env.pop(name, None)
    env["XDG_RUNTIME_DIR"] = str(work)  # no sound server to find
    out = work / "reports"
    out.mkdir()
    program_cmd = [str(program), "--report", "--name", "Bench Mark", "--problem", "Timing",
                   "--output-dir", str(out)]
    loader_cmd = [str(loader)]
    have_window = window.exists() and minimal.exists()
    floor = build_fetch_floor(pathlib.Path(args.floor_source), work)

    def floor_cmd(port):
        return [str(floor), "-o", str(work / "floor.txt"), "-u", f"http://127.0.0.1:{port}{PAGE_PATH}"]

    print(f"locale LANG={env.get('LANG', '')}, {process_count()} processes, {args.pairs} pairs")
    print(f"load before: {load_line()}")
    print(f"{'what':<44}{'yardstick':>10}{'program':>10}{'ratio':>8}  goal")
    server, port = start_page_server(0)
    try:
        env["PROFILER_PUBLIC_IP_HOST"] = f"127.0.0.1:{port}"
        if floor:
            machine = machine_now()
            y, p, ratio = paired_ratios(floor_cmd(port), program_cmd, env, args.pairs)
            show("headless report, page at once (ms)", y, p, ratio,
                 "ratio <= 1.15 x the fetch floor", machine)
        machine = machine_now()
        y, p, ratio = paired_ratios(loader_cmd, program_cmd, env, args.pairs)
        show("headless report, page at once (ms)", y, p, ratio,
             "ratio <= 1.25 x \"libcurl load alone\"", machine)
        pm = peak_kib(program_cmd, env) / 1024
        if floor:
            fm = peak_kib(floor_cmd(port), env) / 1024
            show("peak memory, headless (MiB)", fm, pm, pm - fm,
                 "difference <= 2 MiB over the fetch floor")
        lm = peak_kib(loader_cmd, env) / 1024
        show("peak memory, headless (MiB)", lm, pm, pm - lm,
             "difference <= 3 MiB over \"libcurl load alone\"")
        if have_window:
            machine = machine_now()
            timed = window_timing(minimal, window, env, max(10, args.pairs // 2))
            if timed:
                yard, first, ratio = timed
                show("window: start to first paint (ms)", yard, first, ratio,
                     "ratio <= 1.3 (stretch 1.25) x the one-label window", machine)
            else:
                print("window: no timing lines (is PROFILER_TIMING supported by this build?)")

        if not args.skip_scaling:
            sleepers = []
            try:
                few = process_count()
                _, few_time, _ = paired_ratios(loader_cmd, program_cmd, env,
                                               max(10, args.pairs // 2))
                for _ in range(args.extra):
                    sleepers.append(subprocess.Popen(["sleep", "600"]))
                many = process_count()
                _, many_time, _ = paired_ratios(loader_cmd, program_cmd, env,
                                                max(10, args.pairs // 2))
            finally:
                for s in sleepers:
                    s.kill()
                for s in sleepers:
                    s.wait()
            per = (many_time - few_time) / (many - few) * 1e3
            print(f"{'per extra process (us)':<44}{'':>10}{per:>10.2f}{'':>8}  "
                  f"({few} -> {many} processes: {few_time:.2f} -> {many_time:.2f} ms)")
    finally:
        stop_page_server(server)

    delay_ms = 50
    server, port = start_page_server(delay_ms)
    try:
        env["PROFILER_PUBLIC_IP_HOST"] = f"127.0.0.1:{port}"
        if floor:
            # The fetch floor waits for the same page: no 50 ms to add.
            machine = machine_now()
            y, p, ratio = paired_ratios(floor_cmd(port), program_cmd, env,
                                        max(10, args.pairs // 2))
            show("headless report, page after 50 ms (ms)", y, p, ratio,
                 "ratio <= 1.05 x the fetch floor", machine)
        machine = machine_now()
        y, p, ratio = paired_ratios(loader_cmd, program_cmd, env, max(10, args.pairs // 2),
                                    extra_ms=delay_ms)
        show("headless report, page after 50 ms (ms)", y + delay_ms, p, ratio,
             "ratio <= 1.1 x (50 ms + \"libcurl load alone\")", machine)
        if have_window:
            # Press to report, beside the yardstick measured in the same stretch of time.
            runs = max(10, args.pairs // 2)
            machine = machine_now()
            press = press_timing(window, env, out, runs)
            yard = statistics.median(wall(loader_cmd, env) * 1e3 for _ in range(runs))
            if press is not None:
                show("window: press to report, page after 50 ms", yard + delay_ms, press,
                     press / (yard + delay_ms), "ratio <= 1.15 x (50 ms + \"libcurl load alone\")",
                     machine)
    finally:
        stop_page_server(server)

    have_x = shutil.which("Xvfb") and shutil.which("xdotool")
    wait_ms = 5000
    if have_window and have_x:
        server, port = start_page_server(wait_ms)
        try:
            env["PROFILER_PUBLIC_IP_HOST"] = f"127.0.0.1:{port}"
            answers = repaint_answers(window, env, out, wait_ms, probes=20)
        finally:
            stop_page_server(server)
        show_repaints("window", answers)
    built = win32_repaint.wine_build(ROOT) if have_x else None
    if built:
        server, port = start_page_server(wait_ms)
        xvfb, display = start_xvfb()
        try:
            answers = win32_repaint.repaint_answers(*built, display, env, f"127.0.0.1:{port}",
                                                    wait_ms, probes=20)
        finally:
            xvfb.terminate()
            xvfb.wait()
            stop_page_server(server)
        show_repaints("Win32 window (Wine)", answers)
    elif have_x:
        print("Win32 window: no Windows build with a Wine prefix (run scripts/test-windows)")
    print(f"load after: {load_line()}, {process_count()} processes")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
