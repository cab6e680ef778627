#!/usr/bin/python3
"""Compares `sorvane-cli probe` with a table of the sizes decoders report.

usage: check_probe_reference.py SORVANE_CLI REFERENCE.tsv
The table is tab-separated with the header `path format width height tool`, paths relative to
the table's folder, `-` for a file no decoder reads. Prints every disagreement, then the counts
per format.
"""
import collections
import os
import subprocess
import sys


def main():
    cli, table = sys.argv[1], sys.argv[2]
    root = os.path.dirname(os.path.abspath(table))
    rows = [line.rstrip("\n").split("\t") for line in open(table, encoding="utf-8")][1:]
    paths = [os.path.join(root, r[0]) for r in rows]
    probed = {}
    for start in range(0, len(paths), 2000):  # within the system's argument limit
        out = subprocess.run([cli, "probe", *paths[start:start + 2000]], capture_output=True, text=True,
                             check=True).stdout
        for line in out.splitlines():
            kind, w, h, path = line.split("\t", 3)
            probed[path] = (kind, w, h)
    counts = collections.defaultdict(collections.Counter)
    for r, path in zip(rows, paths):
        fmt, w, h, tool = r[1], r[2], r[3], r[4] if len(r) > 4 else ""
        kind, pw, ph = probed[path]
        if w == "-":
            outcome = "undecodable, probe " + ("Unknown" if kind == "Unknown" else f"{kind} {pw}x{ph}")
        elif (pw, ph) == (w, h):
            outcome = "agree"
        else:
            outcome = "differ"
            print(f"{fmt}\t{kind} {pw}x{ph}\treference {w}x{h}\t{r[0]}\t{tool}")
        counts[fmt][outcome] += 1
    for fmt in sorted(counts):
        print(fmt, dict(counts[fmt]))


if __name__ == "__main__":
    main()
