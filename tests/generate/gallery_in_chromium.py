#!/usr/bin/env python3
"""Shows a generated gallery in headless Chromium and checks its layout.

    gallery_in_chromium.py PAGE.html [SCREENSHOT.png]

A copy of the page beside it gets a checking script; Chromium runs it and prints the DOM, where
the script has left its verdict: no two figures overlap, and every img is drawn at the size its
width and height attributes say. Exits 1 when a check fails, 77 when Chromium is absent.
"""
import os, re, shutil, subprocess, sys, tempfile

CHECK = """<script>
addEventListener('load', () => {
  const figures = Array.from(document.querySelectorAll('figure')).map((f) => f.getBoundingClientRect());
  let overlaps = 0, wrong = [];
  for (let i = 0; i < figures.length; ++i)
    for (let j = i + 1; j < figures.length; ++j) {
      const a = figures[i], b = figures[j];
      if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5) ++overlaps;
    }
  for (const img of document.querySelectorAll('figure img')) {
    const style = getComputedStyle(img);
    const w = parseFloat(style.width), h = parseFloat(style.height);
    if (Math.abs(w - img.width) > 0.5 || Math.abs(h - img.height) > 0.5 ||
        Math.abs(w - Number(img.getAttribute('width'))) > 0.5 || Math.abs(h - Number(img.getAttribute('height'))) > 0.5)
      wrong.push(img.getAttribute('src'));
  }
  const out = document.createElement('pre');
  out.id = 'verdict';
  out.textContent = 'figures=' + figures.length + ' overlaps=' + overlaps + ' wrongsize=' + wrong.length + ' ' + wrong.slice(0, 5).join(',');
  document.body.append(out);
});
</script>"""


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def run(browser, profile, args):
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
             "--window-size=1280,900", "--virtual-time-budget=10000"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return subprocess.run([browser] + flags + args, capture_output=True, text=True, timeout=180)


def main():
    page = os.path.abspath(sys.argv[1])
    browser = chromium()
    if not browser:
        print("chromium is not installed: skipped")
        return 77
    checked = os.path.join(os.path.dirname(page), ".checked-" + os.path.basename(page))
    with open(page, encoding="utf-8") as source:
        text = source.read()
    with open(checked, "w", encoding="utf-8") as target:
        target.write(text.replace("</body>", CHECK + "\r\n</body>"))
    try:
        with tempfile.TemporaryDirectory() as profile:
            dom = run(browser, profile, ["--dump-dom", "file://" + checked]).stdout
            if len(sys.argv) > 2:
                run(browser, profile, ["--screenshot=" + os.path.abspath(sys.argv[2]), "file://" + page])
    finally:
        os.remove(checked)
    verdict = re.search(r'<pre id="verdict">([^<]*)</pre>', dom)
    if not verdict:
        print("no verdict: the page did not load")
        return 1
    print(verdict.group(1))
    fields = dict(re.findall(r"(\w+)=(\d+)", verdict.group(1)))
    ok = int(fields["figures"]) > 0 and fields["overlaps"] == "0" and fields["wrongsize"] == "0"
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
