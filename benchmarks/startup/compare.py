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

With --stores FOLDER (the stores bench_object_store keeps with KV_BENCH_STORES:
zbq-1.sqlite, zbq-10000.sqlite, zbq-32766.sqlite), compares instead the program's
start on each larger store with its start on the one-object store, each from a copy
of the program folder holding that store.
"""
import os
import re
import shutil
import tempfile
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


def pairs(a, b):
    for _ in range(2):
        wall(a), wall(b)
    ta, tb, ratio = [], [], []
    for _ in range(PAIRS):
        x, y = wall(a), wall(b)
        ta.append(x), tb.append(y), ratio.append(x / y)
    return statistics.median(ta), statistics.median(tb), statistics.median(ratio)


def stores(folder):
    targets = {10000: 1.15, 32766: 1.3}
    with tempfile.TemporaryDirectory() as tmp:
        programs = {}
        for n in (1, *targets):
            copy = os.path.join(tmp, str(n))
            shutil.copytree(".", copy, symlinks=True)
            shutil.copyfile(os.path.join(folder, f"zbq-{n}.sqlite"), os.path.join(copy, "Database", "zbq.sqlite"))
            programs[n] = os.path.join(copy, "program_startup")
        for n, target in targets.items():
            a, b, r = pairs(programs[n], programs[1])
            print(f"{n} objects median {a:.1f} ms, one object median {b:.1f} ms, "
                  f"median ratio {r:.2f} (target <= {target})")


def main():
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    if "--stores" in sys.argv:
        stores(sys.argv[sys.argv.index("--stores") + 1])
        return
    if "--callgrind" in sys.argv:
        a, b = instructions(A), instructions(B)
        print(f"program {a / 1e6:.1f} M instructions, empty window {b / 1e6:.1f} M, ratio {a / b:.2f}")
        return
    a, b, r = pairs(A, B)
    print(f"program median {a:.1f} ms, empty window median {b:.1f} ms, median ratio {r:.2f} (target <= 1.5)")


if __name__ == "__main__":
    main()
