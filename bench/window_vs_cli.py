#!/usr/bin/python3
"""The window against the command line on the same site: time to the first page in the log and
the whole run, each whole process timed from its start, the two alternated ROUNDS times.
The window needs an X server (run under xvfb-run, or with DISPLAY set).
usage: window_vs_cli.py BUILD_DIR SITE [ROUNDS]   (SITE is made with make_site.py SITE 3000 100
when it is not there: 3,000 pages in 30 folders)"""
import os
import statistics
import subprocess
import sys
import time


def timed(command, stream):
    """Seconds to the first line that names a page, and to the end; the window's first line is
    also timed from the click that starts its run."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE if stream == "out" else subprocess.DEVNULL,
                               stderr=subprocess.PIPE if stream == "err" else subprocess.DEVNULL)
    pipe = process.stdout if stream == "out" else process.stderr
    first = None
    click = 0.0
    for line in pipe:
        if line.startswith(b"click "):
            click = int(line.split()[1]) / 1000
        if first is None and (b"File: " in line or line.startswith(b"first-log")):
            first = time.monotonic() - start
    process.wait()
    total = time.monotonic() - start
    if process.returncode not in (0, 1):
        sys.exit("%s failed with %d" % (command[0], process.returncode))
    return first, total, first - click


def main():
    build, site = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    if not os.path.isdir(site):
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run([sys.executable, os.path.join(here, "make_site.py"), site, "3000", "100"], check=True,
                       stdout=subprocess.DEVNULL)
    cli = [os.path.join(build, "bin", "sorvane-cli"), "analyze", site]
    window = [os.path.join(build, "bin", "bench_window"), site]
    figures = {"cli": [], "window": []}
    for _ in range(rounds + 1):  # the first round warms the caches and is not counted
        figures["cli"].append(timed(cli, "err"))
        figures["window"].append(timed(window, "out"))
    for name in figures:
        figures[name] = figures[name][1:]
    for i, what in enumerate(("first page in the log", "whole run", "first page from the click")):
        c = statistics.median(f[i] for f in figures["cli"])
        w = statistics.median(f[i] for f in figures["window"])
        ratios = [wf[i] / cf[i] for wf, cf in zip(figures["window"], figures["cli"])]
        print("%-22s command line %.3f s, window %.3f s, window/command line median %.2f (%.2f to %.2f)"
              % (what, c, w, statistics.median(ratios), min(ratios), max(ratios)))


if __name__ == "__main__":
    main()
