#!/usr/bin/env python3
"""Measures --read FOLDER --format jsonl over many reports, on every core, beside its goals.

Writes 10,000 sample reports (scripts/sample-reports, build/sample-reports), a folder of 100 of
them and one of 100,000, then runs in pairs (which one starts first drawn at random):

  A  computer-profiler --read FOLDER --format jsonl   (standard output to /dev/null)
  B  cat FOLDER/*_Trouble.txt | wc -l                 (the same files: reading them at all)

and prints the median reports per second of A, the median of the per-pair ratios A/B with the
goal for this machine's core count (nproc), and A's peak memory (max RSS) over 100, 10,000 and
100,000 reports.

    bench/scale-bench.py [--pairs N] [--reports N] [--huge N] [--build-dir build]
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
GOAL_PEAK_MIB = 16.0    # over 100, 10,000 and 100,000 reports, at most


def goal_ratio(cores):
    """Times `cat | wc -l` over the same files, at most: the reading spread over the cores."""
    return 0.6 if cores >= 4 else 1.2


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
    parser.add_argument("--huge", type=int, default=100000, help="reports of the largest folder")
    parser.add_argument("--build-dir", default=str(ROOT / "build"))
    args = parser.parse_args()

    build = pathlib.Path(args.build_dir)
    program = build / "computer-profiler"
    generator = build / "sample-reports"
    for needed in (program, generator):
        if not needed.exists():
            sys.exit(f"{needed} is missing: build it first (scripts/build-linux "
                     "computer-profiler sample_reports)")
    if not os.access(TIME, os.X_OK):
        sys.exit(f"{TIME} is missing: apt-get install time")
    cores = len(os.sched_getaffinity(0))

    with tempfile.TemporaryDirectory(prefix="scale-bench-") as work:
        many = pathlib.Path(work) / "many"
        few = pathlib.Path(work) / "few"
        huge = pathlib.Path(work) / "huge"
        for folder in (many, few, huge):
            folder.mkdir()
        subprocess.run([str(generator), str(args.reports), str(many)], check=True,
                       stdout=subprocess.DEVNULL)
        files = sorted(glob.glob(str(many / "*_Trouble.txt")))
        for path in files[:100]:
            shutil.copy(path, few)
        total = sum(os.path.getsize(p) for p in files)

        profiler = [str(program), "--read", str(many), "--format", "jsonl"]
        listing = pathlib.Path(work) / "files"
        listing.write_text("\0".join(files))
        counter = ["/bin/sh", "-c", f"xargs -0 cat < '{listing}' | wc -l"]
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
        peaks = [peak_kib(profiler, work) for _ in range(3)]
        few_peaks = [peak_kib([str(program), "--read", str(few), "--format", "jsonl"], work)
                     for _ in range(3)]
        # The largest folder: the generator's own names, many times over.
        subprocess.run([str(generator), str(args.huge), str(huge)], check=True,
                       stdout=subprocess.DEVNULL)
        huge_peaks = [peak_kib([str(program), "--read", str(huge), "--format", "jsonl"], work)
                      for _ in range(3)]

    rate = len(files) / statistics.median(times)
    ratio = statistics.median(ratios)
    peak, few_peak, huge_peak = (max(p) / 1024 for p in (peaks, few_peaks, huge_peaks))
    load = os.getloadavg()
    print(f"{len(files)} reports, {total / 1e6:.1f} MB, {args.pairs} pairs, {cores} cores "
          f"(nproc); load {load[0]:.2f} {load[1]:.2f} {load[2]:.2f}")
    rows = [
        ("reports/s to JSON Lines (median)", f"{rate:,.0f}", f">= {GOAL_RATE:,}",
         rate >= GOAL_RATE),
        ("time / cat | wc -l, same files (median of pairs)", f"{ratio:.2f}x",
         f"<= {goal_ratio(cores):g}x on {cores} cores", ratio <= goal_ratio(cores)),
        ("peak memory over 100 reports (max RSS)", f"{few_peak:.1f} MiB",
         f"<= {GOAL_PEAK_MIB:g} MiB", few_peak <= GOAL_PEAK_MIB),
        (f"peak memory over {len(files):,} reports (max RSS)", f"{peak:.1f} MiB",
         f"<= {GOAL_PEAK_MIB:g} MiB", peak <= GOAL_PEAK_MIB),
        (f"peak memory over {args.huge:,} reports (max RSS)", f"{huge_peak:.1f} MiB",
         f"<= {GOAL_PEAK_MIB:g} MiB", huge_peak <= GOAL_PEAK_MIB),
    ]
    for what, figure, goal, met in rows:
        print(f"  {what:<55} {figure:>12}   goal {goal:<24} {'met' if met else 'MISSED'}")
    print(f"  (times: min {min(times):.3f} s, median {statistics.median(times):.3f} s, "
          f"max {max(times):.3f} s; ratios min {min(ratios):.2f}, max {max(ratios):.2f})")


if __name__ == "__main__":
    main()
