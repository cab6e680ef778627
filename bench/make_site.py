#!/usr/bin/python3
"""Writes a generated site for the analysis benchmarks: PAGES pages in folders of PER_FOLDER
(1,000 unless given; each folder with its images), or with --big MB one page of that many
megabytes with 2,000 tags a megabyte. Prints the pages' paths, relative to OUT, to pages.txt.
usage: make_site.py OUT PAGES [PER_FOLDER] | make_site.py OUT --big MB"""
import os
import struct
import sys

GIF = b"GIF89a" + struct.pack("<HH", 32, 16) + bytes(16)
JPG = b"\xff\xd8\xff\xc0\x00\x11\x08" + struct.pack(">HH", 480, 640) + bytes(12)
TAGS = [b'<img src="a.gif" alt="a picture">', b'<IMG SRC="pics/b.jpg" WIDTH="20" HEIGHT="10">',
        b"<img class=\"x\" src='missing.gif'>"]
FILLER = b"<p>Some text about the picture, <b>with</b> markup &amp; more.</p>\r\n"


def images(folder):
    os.makedirs(os.path.join(folder, "pics"), exist_ok=True)
    with open(os.path.join(folder, "a.gif"), "wb") as f:
        f.write(GIF)
    with open(os.path.join(folder, "pics", "b.jpg"), "wb") as f:
        f.write(JPG)


def page(i, tags, filler_per_tag):
    body = [b"<html><head><title>page %d</title></head><body>\r\n" % i]
    for t in range(tags):
        body.append(FILLER * filler_per_tag)
        body.append(TAGS[(i + t) % 3] + b"\r\n")
    body.append(b"</body></html>\r\n")
    return b"".join(body)


def main():
    out = sys.argv[1]
    if sys.argv[2] == "--big":
        megabytes = float(sys.argv[3])
        os.makedirs(out, exist_ok=True)
        images(out)
        tags = int(megabytes * 2000)
        per_tag = max(1, int(megabytes * 1e6 / tags / len(FILLER)))
        with open(os.path.join(out, "big.html"), "wb") as f:
            f.write(page(0, tags, per_tag))
        return
    pages = int(sys.argv[2])
    per_folder = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    names = []
    for i in range(pages):
        name = "d%03d/p%d.html" % (i // per_folder, i)
        if i % per_folder == 0:
            images(os.path.join(out, os.path.dirname(name)))
        with open(os.path.join(out, name), "wb") as f:
            f.write(page(i, 3 + i % 5, 1 + i % 7))
        names.append(name)
    with open(os.path.join(out, "pages.txt"), "w") as f:
        f.write("\n".join(names) + "\n")


main()
