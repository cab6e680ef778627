#!/usr/bin/env bash
# Times `sorvane-cli probe` against python3-imagesize over the same files, as whole processes,
# with a bare open/read/close loop beside them (head reading 64 bytes of each file).
# usage: probe_vs_imagesize.sh SORVANE_CLI FOLDER   (needs hyperfine and python3-imagesize)
set -euo pipefail
cli=$(realpath "$1")
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find "$2" -type f \( -iname '*.gif' -o -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.png' -o -iname '*.apng' \
    -o -iname '*.webp' -o -iname '*.avif' -o -iname '*.heic' -o -iname '*.heif' -o -iname '*.jxl' -o -iname '*.svg' \
    -o -iname '*.svgz' -o -iname '*.bmp' -o -iname '*.ico' -o -iname '*.cur' \) | sort > "$list"
echo "files: $(wc -l < "$list")"
hyperfine --warmup 3 --runs 30 -N \
    -n sorvane-cli "xargs -s 2000000 -d '\n' -a $list $cli probe" \
    -n open-read-close "xargs -s 2000000 -d '\n' -a $list head -qc 64" \
    -n python3-imagesize "/usr/bin/python3 -c 'import imagesize,sys
for p in open(sys.argv[1]).read().splitlines():
    try: imagesize.get(p)
    except Exception: pass' $list"
