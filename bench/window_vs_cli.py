#!/usr/bin/python3
"""The window against the command line on the same site: time to the first page in the log and
the whole run, the two alternated ROUNDS times, medians and the ratio round by round.
The window's first page is timed from the click that starts its run (the program is already up
and showing, as for a user), the command line's from the start of its process; both are also
given from the start of each process. A line is "in the log" when the command has written it to
its standard error, or when the window's log holds it. The window needs an X server (run under
xvfb-run, or with DISPLAY set).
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
    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    figures = {"cli": [], "window": []}
    for _ in range(rounds + 1):  # the first round warms the caches and is not counted
        figures["cli"].append(timed(cli, "err"))
        figures["window"].append(timed(window, "out"))
    for name in figures:
        figures[name] = figures[name][1:]
    # The command line has no click: its figure from the start of the process stands for both.
    rows = (("first page, from the click", 2, 0), ("first page, from the start", 0, 0), ("whole run, from the start", 1, 1))
    for what, wi, ci in rows:
        c = statistics.median(f[ci] for f in figures["cli"])
        w = statistics.median(f[wi] for f in figures["window"])
        ratios = [wf[wi] / cf[ci] for wf, cf in zip(figures["window"], figures["cli"])]
        print("%-27s command line %.3f s, window %.3f s, window/command line median %.2f (%.2f to %.2f)"
              % (what, c, w, statistics.median(ratios), min(ratios), max(ratios)))
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
