#!/usr/bin/python3
"""Compares `sorvane-cli probe` with the natural size headless Chromium gives the same files.

usage: check_probe_in_chromium.py SORVANE_CLI PER_FORMAT FOLDER...
Takes up to PER_FORMAT files of each kind the probe reports (HEIC and JXL are left out: Chromium
does not show them), loads them as <img> in one page and prints every file where the sizes differ,
then the counts per kind.
"""
import collections
import html
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

SHOWN = {"GIF", "JPG", "PNG", "WEBP", "AVIF", "SVG", "BMP", "ICO"}


def main():
    cli, per_format, folders = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    files = sorted(str(p) for f in folders for p in pathlib.Path(f).rglob("*") if p.is_file())
    probed = subprocess.run([cli, "probe", *files], capture_output=True, text=True, check=True).stdout
    chosen = collections.defaultdict(list)
    for line in probed.splitlines():
        kind, w, h, path = line.split("\t", 3)
        if kind in SHOWN and len(chosen[kind]) < per_format:
            chosen[kind].append((path, int(w), int(h)))
    sample = [item for items in chosen.values() for item in items]
    with tempfile.TemporaryDirectory() as tmp:
        page = pathlib.Path(tmp, "page.html")
        urls = [pathlib.Path(p).absolute().as_uri() for p, _, _ in sample]
        page.write_text("<html><body><pre id=out></pre><script>const urls=" + json.dumps(urls) + ";"
                        "const res=new Array(urls.length);let done=0;"
                        "urls.forEach((u,i)=>{const im=new Image();im.onload=im.onerror=e=>{"
                        "res[i]=e.type=='load'?[im.naturalWidth,im.naturalHeight]:null;"
                        "if(++done==urls.length)document.getElementById('out').textContent=JSON.stringify(res);};im.src=u;});"
                        "</script></body></html>")
        dom = subprocess.run(["chromium", "--headless", "--disable-gpu", "--no-sandbox", "--disable-background-networking",
                              "--disable-component-update", "--disable-sync", "--no-first-run", "--user-data-dir=" + tmp + "/profile",
                              "--allow-file-access-from-files", "--virtual-time-budget=20000", "--dump-dom", page.as_uri()],
                             capture_output=True, text=True, timeout=240).stdout
    shown = json.loads(html.unescape(re.search(r'<pre id="out">(.*?)</pre>', dom, re.S).group(1)))
    counts = collections.defaultdict(collections.Counter)
    for (path, w, h), kind_size in zip(sample, shown):
        kind = next(k for k, items in chosen.items() if (path, w, h) in items)
        if kind_size is None:
            counts[kind]["not shown"] += 1
            print(f"{kind}\t{w}x{h}\tnot shown by Chromium\t{path}")
        elif tuple(kind_size) == (w, h):
            counts[kind]["same"] += 1
        else:
            counts[kind]["differ"] += 1
            print(f"{kind}\t{w}x{h}\tChromium {kind_size[0]}x{kind_size[1]}\t{path}")
    for kind in sorted(counts):
        print(kind, dict(counts[kind]))


if __name__ == "__main__":
    main()
