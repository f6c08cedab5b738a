#!/usr/bin/env python3
"""Measures --read FOLDER --format jsonl over many reports, on one core, beside its goals.

Writes 10,000 sample reports (scripts/sample-reports, build/sample-reports) and a folder of
100 of them, then runs in pairs (which one starts first drawn at random), each pinned to one core:

  A  computer-profiler --read FOLDER --format jsonl   (standard output to /dev/null)
  B  wc -l FOLDER/*_Trouble.txt                       (the same files: reading them at all)

and prints the median reports per second of A, the median of the per-pair ratios A/B, and A's
peak memory (max RSS) over 10,000 reports and over 100, each beside its goal.

    bench/scale-bench.py [--pairs N] [--reports N] [--build-dir build] [--cpu 0]
"""
import argparse
import glob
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
TIME = "/usr/bin/time"  # GNU time (Debian: time)

GOAL_RATE = 5000        # reports a second, at least
GOAL_RATIO = 5.0        # times wc -l over the same files, at most
GOAL_PEAK_MIB = 16.0    # over 10,000 reports and over 100, at most
SAME_PEAK_MIB = 1.0     # "the same": 10,000 reports take at most this much more than 100


def run(command):
    """Wall seconds of one run, standard output and error thrown away."""
    devnull = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
    start = time.monotonic()
    pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.monotonic() - start
    os.close(devnull)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        raise RuntimeError(f"{command[:3]} exited {code}")
    return elapsed


def peak_kib(command, work):
    """The peak memory (max RSS, KiB) of one run, as GNU time reads it. A child of this Python
    process would start with the interpreter's own peak: the kernel keeps it across exec."""
    out = pathlib.Path(work) / "peak"
    subprocess.run([TIME, "-f", "%M", "-o", str(out)] + command, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return int(out.read_text().split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--pairs", type=int, default=9)
    parser.add_argument("--reports", type=int, default=10000)
    parser.add_argument("--build-dir", default=str(ROOT / "build"))
    parser.add_argument("--cpu", type=int, default=0, help="the one core both sides run on")
    args = parser.parse_args()

    build = pathlib.Path(args.build_dir)
    program = build / "computer-profiler"
    generator = build / "sample-reports"
    for needed in (program, generator):
        if not needed.exists():
            sys.exit(f"{needed} is missing: build it first (scripts/build-linux "
                     "computer-profiler sample_reports)")
    os.sched_setaffinity(0, {args.cpu})  # the children inherit the one core
    wc = shutil.which("wc")
    if not os.access(TIME, os.X_OK):
        sys.exit(f"{TIME} is missing: apt-get install time")

    with tempfile.TemporaryDirectory(prefix="scale-bench-") as work:
        many = pathlib.Path(work) / "many"
        few = pathlib.Path(work) / "few"
        many.mkdir()
        few.mkdir()
        subprocess.run([str(generator), str(args.reports), str(many)], check=True,
                       stdout=subprocess.DEVNULL)
        files = sorted(glob.glob(str(many / "*_Trouble.txt")))
        for path in files[:100]:
            shutil.copy(path, few)
        total = sum(os.path.getsize(p) for p in files)

        profiler = [str(program), "--read", str(many), "--format", "jsonl"]
        counter = [wc, "-l"] + files
        # One run of each not counted: the files come into the page cache for both sides alike.
        run(profiler)
        run(counter)
        times, ratios = [], []
        for _ in range(args.pairs):
            order = [0, 1]
            random.shuffle(order)
            took = {}
            for side in order:
                took[side] = run(profiler if side == 0 else counter)
            times.append(took[0])
            ratios.append(took[0] / took[1])
        peaks = [peak_kib(profiler, work) for _ in range(args.pairs)]
        few_peaks = [peak_kib([str(program), "--read", str(few), "--format", "jsonl"], work)
                     for _ in range(args.pairs)]

    rate = len(files) / statistics.median(times)
    ratio = statistics.median(ratios)
    peak = max(peaks) / 1024
    few_peak = max(few_peaks) / 1024
    load = os.getloadavg()
    print(f"{len(files)} reports, {total / 1e6:.1f} MB, {args.pairs} pairs on core {args.cpu}; "
          f"load {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}")
    rows = [
        ("reports/s to JSON Lines (median)", f"{rate:,.0f}", f">= {GOAL_RATE:,}",
         rate >= GOAL_RATE),
        ("time / wc -l, same files (median of pairs)", f"{ratio:.2f}x", f"<= {GOAL_RATIO:g}x",
         ratio <= GOAL_RATIO),
        (f"peak memory over {len(files)} reports (max RSS, largest run)", f"{peak:.1f} MiB",
         f"<= {GOAL_PEAK_MIB:g} MiB", peak <= GOAL_PEAK_MIB),
        ("peak memory over 100 reports (max RSS, largest run)", f"{few_peak:.1f} MiB",
         f"<= {GOAL_PEAK_MIB:g} MiB", few_peak <= GOAL_PEAK_MIB),
        (f"peak over {len(files)} - peak over 100", f"{peak - few_peak:+.1f} MiB",
         f"<= {SAME_PEAK_MIB:g} MiB (the same)", peak - few_peak <= SAME_PEAK_MIB),
    ]
    for what, figure, goal, met in rows:
        print(f"  {what:<55} {figure:>12}   goal {goal:<24} {'met' if met else 'MISSED'}")
    print(f"  (times: min {min(times):.3f} s, median {statistics.median(times):.3f} s, "
          f"max {max(times):.3f} s; ratios min {min(ratios):.2f}, max {max(ratios):.2f})")


if __name__ == "__main__":
    main()
