#!/usr/bin/env python3
"""Times two shell commands as whole processes, A B A B ..., after a warm-up of each, and prints
the median wall time of each and the median of the ratios A/B pair by pair, with the load
average: on a shared machine a pair run close together says more than two separate runs.

usage: alternate.py [-n PAIRS] [--prepare CMD] A B
--prepare runs (untimed) before every run of either command, e.g. to remove what the last wrote.
"""
import argparse
import os
import statistics
import subprocess
import time


def timed(command, prepare):
    if prepare:
        subprocess.run(prepare, shell=True, check=True)
    start = time.perf_counter()
    subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-n", type=int, default=5)
    parser.add_argument("--prepare")
    parser.add_argument("a")
    parser.add_argument("b")
    args = parser.parse_args()
    print("load average %.2f %.2f %.2f, %d cores" % (*os.getloadavg(), os.cpu_count()))
    timed(args.a, args.prepare)
    timed(args.b, args.prepare)
    a, b = [], []
    for _ in range(args.n):
        a.append(timed(args.a, args.prepare))
        b.append(timed(args.b, args.prepare))
    ratios = [x / y for x, y in zip(a, b)]
    print("A: %s\n   median %.3f s" % (args.a, statistics.median(a)))
    print("B: %s\n   median %.3f s" % (args.b, statistics.median(b)))
    print("A/B: median %.2f (min %.2f, max %.2f) over %d pairs" % (
        statistics.median(ratios), min(ratios), max(ratios), args.n))
    print("load average after %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
