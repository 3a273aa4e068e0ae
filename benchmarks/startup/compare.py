#!/usr/bin/env python3
"""Start-up of the program against a bare Qt window, as whole processes.

Both programs end once their main window has painted and the event queue is
empty. Runs 2 warm-up pairs, then PAIRS alternating pairs (program, empty window)
and prints the median of each and the median of the pair-by-pair ratios. With
--callgrind, prints the instructions each executes instead (deterministic, for a
machine shared with other work). Under valgrind the splash's one-second timer
closes the splash before the first paint, so that count leaves out the splash's
painting; `perf stat -e task-clock,page-faults` on each program counts it.

    cd <build>/bin && QT_QPA_PLATFORM=offscreen python3 <src>/benchmarks/startup/compare.py
"""
import os
import re
import statistics
import subprocess
import sys
import time

PAIRS = 15
A, B = "./program_startup", "./empty_window"


def wall(cmd):
    t = time.perf_counter()
    subprocess.run([cmd], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - t) * 1000


def instructions(cmd):
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", cmd],
                         capture_output=True, text=True, check=True).stderr
    return int(re.search(r"Collected : (\d+)", out).group(1))


def main():
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    if "--callgrind" in sys.argv:
        a, b = instructions(A), instructions(B)
        print(f"program {a / 1e6:.1f} M instructions, empty window {b / 1e6:.1f} M, ratio {a / b:.2f}")
        return
    for _ in range(2):
        wall(A), wall(B)
    ta, tb, ratio = [], [], []
    for _ in range(PAIRS):
        a, b = wall(A), wall(B)
        ta.append(a), tb.append(b), ratio.append(a / b)
    print(f"program median {statistics.median(ta):.1f} ms, empty window median {statistics.median(tb):.1f} ms, "
          f"median ratio {statistics.median(ratio):.2f} (target <= 1.5)")


if __name__ == "__main__":
    main()
