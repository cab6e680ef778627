#!/usr/bin/python3
"""Compares `sorvane-cli probe` with the size headless Chromium shows the same files at.

usage: check_probe_in_chromium.py [--all] SORVANE_CLI PER_FORMAT FOLDER...
Takes up to PER_FORMAT files of each kind the probe reports (HEIC and JXL are left out: Chromium
does not show them), loads each as an <img> without WIDTH and HEIGHT in a 1000 px wide block and
in a 200 px one, and prints every file where the probe and the browser disagree, then the counts
per kind. --all prints every file, agreeing or not.

The probe agrees when
- it gives a size and the image is shown at that size in both blocks (an image with a size of
  its own does not follow its container; naturalWidth/naturalHeight are printed beside it), or
- it gives no size ("Unknown") and Chromium does not show the file, or
- it gives no size ("-" for both sides: an SVG without an intrinsic size) and the image is shown
  at another size in each block: writing any one size would change how the page shows it.
"""
import collections
import html
import json
import pathlib
import re
import subprocess
import sys
import tempfile

SHOWN = {"GIF", "JPG", "PNG", "WEBP", "AVIF", "SVG", "BMP", "ICO"}
BLOCKS = (1000, 200)


def rendered(paths):
    """[natural, in 1000 px, in 200 px] per path, each [width, height], or None when not shown."""
    with tempfile.TemporaryDirectory() as tmp:
        page = pathlib.Path(tmp, "page.html")
        urls = [pathlib.Path(p).absolute().as_uri() for p in paths]
        blocks = json.dumps(BLOCKS)
        page.write_text(
            "<!DOCTYPE html><html><body style='margin:0'><pre id=out></pre><div id=box></div><script>"
            "const urls=" + json.dumps(urls) + ",blocks=" + blocks + ";"
            "const res=new Array(urls.length);let done=0;const box=document.getElementById('box');"
            "function finish(){if(++done<urls.length)return;"
            "document.getElementById('out').textContent=JSON.stringify(res);}"
            "urls.forEach((u,i)=>{const imgs=blocks.map(b=>{const d=document.createElement('div');"
            "d.style.width=b+'px';const im=document.createElement('img');d.appendChild(im);box.appendChild(d);return im;});"
            "let left=imgs.length,failed=false;imgs.forEach(im=>{im.onload=im.onerror=e=>{failed=failed||e.type!='load';"
            "if(--left)return;res[i]=failed?null:[[imgs[0].naturalWidth,imgs[0].naturalHeight]]"
            ".concat(imgs.map(m=>{const r=m.getBoundingClientRect();return[Math.round(r.width),Math.round(r.height)];}));"
            "finish();};im.src=u;});});"
            "</script></body></html>")
        dom = subprocess.run(["chromium", "--headless=new", "--disable-gpu", "--no-sandbox", "--disable-background-networking",
                              "--disable-component-update", "--disable-sync", "--no-first-run", "--user-data-dir=" + tmp + "/profile",
                              "--allow-file-access-from-files", "--virtual-time-budget=60000", "--window-size=1200,800",
                              "--dump-dom", page.as_uri()],
                             capture_output=True, text=True, timeout=600).stdout
    return json.loads(html.unescape(re.search(r'<pre id="out">(.*?)</pre>', dom, re.S).group(1)))


def main():
    args = sys.argv[1:]
    show_all = args[:1] == ["--all"]
    args = args[1:] if show_all else args
    cli, per_format, folders = args[0], int(args[1]), args[2:]
    files = sorted(str(p) for f in folders for p in pathlib.Path(f).rglob("*") if p.is_file())
    probed = subprocess.run([cli, "probe", *files], capture_output=True, text=True, check=True).stdout
    chosen = collections.defaultdict(list)
    for line in probed.splitlines():
        kind, w, h, path = line.split("\t", 3)
        # An SVG the probe cannot read should be one a browser does not show either.
        unread_svg = kind == "Unknown" and path.lower().endswith((".svg", ".svgz"))
        if (kind in SHOWN or unread_svg) and len(chosen[kind]) < per_format:
            size = None if w == "-" else (int(w), int(h))
            chosen[kind].append((kind, path, size))
    sample = [item for items in chosen.values() for item in items]
    shown = rendered([path for _, path, _ in sample])
    counts = collections.defaultdict(collections.Counter)
    for (kind, path, size), seen in zip(sample, shown):
        probe_text = "no size" if size is None else f"{size[0]}x{size[1]}"
        if seen is None or kind == "Unknown":
            agree = seen is None
            counts[kind]["not shown" if agree else "shown"] += 1
            if show_all or not agree:
                print(f"{kind}\t{probe_text}\t{'not shown by Chromium' if agree else f'Chromium {seen}'}\t{path}")
            continue
        natural, *blocks = (tuple(s) for s in seen)
        if size is None:
            agree = len(set(blocks)) == len(blocks)
        else:
            agree = all(b == size for b in blocks)
        counts[kind]["same" if agree else "differ"] += 1
        if show_all or not agree:
            in_blocks = ", ".join(f"{b[0]}x{b[1]} in {w} px" for w, b in zip(BLOCKS, blocks))
            print(f"{kind}\t{probe_text}\tChromium {in_blocks} (natural {natural[0]}x{natural[1]})"
                  f"\t{'same' if agree else 'DIFFER'}\t{path}")
    for kind in sorted(counts):
        print(kind, dict(counts[kind]))


if __name__ == "__main__":
    main()
