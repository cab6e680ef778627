#!/usr/bin/python3
"""Loads every URL case of SRC and <base href> in headless Chromium and writes what it showed.

usage: browser_url_cases.py [OUT_TSV]   (default tests/analyze/data/browser_urls.tsv)

Builds a small site (images of distinct sizes, so a size tells which file was loaded), serves it
over HTTP from its root (so that "/" is the site root, as TxtSiteRoot makes it), loads each page
in `chromium --headless=new` and writes one line per IMG tag: the page, the tag as written, the
URL path the browser asked for and the size it showed ("-" for a broken image). The unit test
TestBrowserUrls builds the same site and checks that the analysis writes exactly those sizes.
Needs Debian's chromium package (apt-get install chromium).
"""
import functools
import html
import http.server
import json
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import threading
import urllib.parse

# Each image of the site: its path below the root and its size.
IMAGES = [
    ("img/a.gif", 11, 7),
    ("img/b.gif", 13, 4),
    ("img/p%.gif", 9, 5),
    ("img/caf\u00e9.gif", 6, 3),
    ("pages/c.gif", 5, 2),
]

# Pages below the root: (path, head, tags). The tags stand in the body in this order.
PAGES = [
    ("pages/blanks.html", "", [
        '<img src=" ../img/a.gif">', '<img src="\t../img/a.gif ">', '<img src="../im\ng/a.gif">',
        '<img src="../img/a.gif\r\n">', '<img src="../img/a.gif&#32;&#9;">', '<img src="&#10;c.gif">',
    ]),
    ("pages/base_blanks.html", '<base href=" ../img/ ">', ['<img src="b.gif">']),
    ("pages/base_tab.html", '<base href="\t../i\tmg/\n">', ['<img src="b.gif">']),
    ("pages/percent.html", "", [
        '<img src="../img/p%.gif">', '<img src="../img/p%25.gif">', '<img src="../img/%61.gif">',
        '<img src="../img/%zz.gif">',
    ]),
    ("pages/folders.html", "", [
        '<img src="../img/a.gif/">', '<img src="c.gif/">', '<img src="../img/">', '<img src="../img/a.gif/.">',
    ]),
    ("pages/dots.html", "", [
        '<img src="/../img/a.gif">', '<img src="/%2e%2e/img/a.gif">', '<img src="/.%2E/img/a.gif">',
        '<img src="../../img/a.gif">', '<img src="../../../img/a.gif">', '<img src="/img/../../img/a.gif">',
        '<img src="/img/./b.gif">', '<img src="./c.gif">',
    ]),
    ("pages/base_dots.html", '<base href="../../../img/">', ['<img src="b.gif">', '<img src="../../pages/c.gif">']),
    ("pages/names.html", "", [
        '<img sRc="c.gif">', '<img SRC="c.gif" src="../img/a.gif">', '<img data-src="x" sRC="../img/b.gif">',
        '<img Src="../img/b.gif" SRC="c.gif">',
    ]),
    ("pages/references.html", "", [
        '<img src="../img/caf&eacute;.gif">', '<img src="../img/caf&eacute.gif">', '<img src="../img/a&#46;gif">',
        '<img src="../img/a&#46gif">', '<img src="../img/caf%C3%A9.gif">', '<img src="../img/a&period;gif">',
        '<img src="../img/caf&Eacute;.gif">',
    ]),
]


def gif(width, height):
    """A one-colour GIF of that size."""
    return (b"GIF89a" + struct.pack("<HH", width, height) + b"\x80\x00\x00" + b"\x00\x00\x00\xff\xff\xff"
            + b"\x2c\x00\x00\x00\x00" + struct.pack("<HH", width, height) + b"\x00\x02\x02\x44\x01\x00\x3b")


def build_site(root):
    for path, w, h in IMAGES:
        target = pathlib.Path(root, path)
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(gif(w, h))
    for path, head, tags in PAGES:
        page = pathlib.Path(root, path)
        page.parent.mkdir(parents=True, exist_ok=True)
        body = "\n".join(tags)
        script = ("<script>addEventListener('load',()=>{document.getElementById('out').textContent="
                  "JSON.stringify([...document.images].map(i=>[i.currentSrc,i.naturalWidth?[i.naturalWidth,"
                  "i.naturalHeight]:null]));});</script>")
        page.write_text(f"<!DOCTYPE html><html><head><meta charset=utf-8>{head}</head><body>\n{body}\n"
                        f"<pre id=out></pre>{script}</body></html>", encoding="utf-8")


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def chromium_dom(url, profile):
    args = ["chromium", "--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
            "--virtual-time-budget=10000", "--dump-dom", url]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    return subprocess.run(args, capture_output=True, text=True, timeout=120).stdout


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "tests/analyze/data/browser_urls.tsv")
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "site")
        build_site(root)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=root))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        port = server.server_address[1]
        try:
            for path, head, tags in PAGES:
                dom = chromium_dom(f"http://127.0.0.1:{port}/{path}", os.path.join(tmp, "profile"))
                shown = json.loads(html.unescape(re.search(r'<pre id="out">(.*?)</pre>', dom, re.S).group(1)))
                assert len(shown) == len(tags), (path, shown)
                for tag, (src, size) in zip(tags, shown):
                    requested = urllib.parse.unquote(urllib.parse.urlsplit(src).path)
                    seen = f"{size[0]}x{size[1]}" if size else "-"
                    lines.append("\t".join(json.dumps(v, ensure_ascii=False) for v in (path, head, tag, requested))
                                 + "\t" + seen)
        finally:
            server.shutdown()
    header = ("# page\thead\ttag\tURL path asked for (decoded)\tsize shown; JSON strings, written by "
              "bench/browser_url_cases.py")
    out.write_text(header + "\n" + "\n".join(lines) + "\n", encoding="utf-8")
    print(f"{len(lines)} tags written to {out}")


if __name__ == "__main__":
    main()
