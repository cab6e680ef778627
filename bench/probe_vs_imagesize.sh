#!/usr/bin/env bash
# Times `sorvane-cli probe` against python3-imagesize over the same files, as whole processes.
# usage: probe_vs_imagesize.sh SORVANE_CLI FOLDER   (needs hyperfine and python3-imagesize)
set -euo pipefail
cli=$(realpath "$1")
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find "$2" -type f \( -name '*.gif' -o -name '*.GIF' -o -name '*.jpg' -o -name '*.JPG' -o -name '*.jpeg' -o -name '*.JPEG' \) > "$list"
echo "files: $(wc -l < "$list")"
hyperfine --warmup 2 --runs 10 \
    -n sorvane-cli "xargs -s 2000000 -d '\n' -a $list $cli probe > /dev/null" \
    -n python3-imagesize "/usr/bin/python3 -c 'import imagesize,sys
for p in open(sys.argv[1]).read().splitlines():
    try: imagesize.get(p)
    except Exception: pass' $list"
