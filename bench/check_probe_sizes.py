#!/usr/bin/python3
"""Compares `sorvane-cli probe` with the size a decoder reports after EXIF orientation.

usage: check_probe_sizes.py SORVANE_CLI FOLDER
Needs Debian's python3-pil. Prints every file where the two differ, then a summary.
"""
import os
import subprocess
import sys

from PIL import Image

EXTS = (".gif", ".GIF", ".jpg", ".JPG", ".jpeg", ".JPEG")


def shown_size(path):
    with Image.open(path) as im:
        w, h = im.size
        if im.format == "JPEG":
            orientation = im.getexif().get(0x0112, 1)
            if orientation in (5, 6, 7, 8):
                w, h = h, w
        return w, h


def main():
    cli, root = sys.argv[1], sys.argv[2]
    files = [os.path.join(d, f) for d, _, names in os.walk(root) for f in names
             if any(e in f for e in EXTS)]
    out = ""
    for start in range(0, len(files), 2000):  # within the system's argument limit
        out += subprocess.run([cli, "probe", *files[start:start + 2000]], capture_output=True,
                              text=True, check=True).stdout
    same = differ = undecodable = 0
    for line in out.splitlines():
        kind, w, h, path = line.split("\t", 3)
        try:
            expected = shown_size(path)
        except Exception:
            undecodable += 1
            continue
        if (int(w), int(h)) == expected:
            same += 1
        else:
            differ += 1
            print(f"{kind}\t{w}x{h}\texpected {expected[0]}x{expected[1]}\t{path}")
    print(f"files {len(files)}: same {same}, differ {differ}, not decodable {undecodable}")


if __name__ == "__main__":
    main()
