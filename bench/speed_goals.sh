#!/usr/bin/env bash
# The speed measures of the analysis, each as the ratio of two whole commands run in turn
# (bench/alternate.py: A B A B ..., the median of the pair-by-pair ratios, the load average):
#   1. analyze (every core) / (cp --parents + sync -f) of the same pages, real pages
#   2. analyze --jobs 8 / --jobs 1, generated site of 10,000 pages (the speed-up is 1 / ratio)
#   3. analyze (default --jobs) / --jobs 1, same site
#   4. probe / head -qc 64 over the same image files
#   5. check / cat of the same pages
# Every analysis writes into fresh output folders: the last run's are removed (not timed) before
# each run. Over the same output again, the time goes to the file system freeing the blocks of
# the pages replaced (ext4 here): RERUN=1 times that too, output left in place.
# usage: speed_goals.sh CLI CORPUS_X WORK [PAIRS]
#   CLI: sorvane-cli; CORPUS_X: where the documentation packages were extracted; WORK: a scratch
#   folder (the real-page site, the generated site, the copies).
set -euo pipefail
cli=$(realpath "$1")
corpus=$2
work=$3
pairs=${4:-5}
here=$(cd "$(dirname "$0")" && pwd)
alternate="python3 $here/alternate.py -n $pairs"
mkdir -p "$work"
work=$(realpath "$work")

[ -d "$work/real" ] || "$here/make_real_site.sh" "$corpus" "$work/real"
[ -d "$work/gen" ] || python3 "$here/make_site.py" "$work/gen" 10000 > /dev/null
(cd "$work/real" && find . \( -type f -o -type l \) \( -name '*.html' -o -name '*.htm' \) -not -path '*/SorvaneOut/*' \
    | sed 's|^\./||' | sort > "$work/pages.txt")
(cd "$work/real" && find . -type f \( -iname '*.gif' -o -iname '*.png' -o -iname '*.jpg' -o -iname '*.jpeg' \) \
    -not -path '*/SorvaneOut/*' | sed 's|^\./||' | sort > "$work/images.txt")
echo "$(wc -l < "$work/pages.txt") real pages, $(wc -l < "$work/images.txt") images"

cat > "$work/clean.sh" <<EOF
#!/bin/sh
# The outputs of the last run, removed and flushed so that the next run starts from nothing.
find -H "$work/real" "$work/gen" -name SorvaneOut -type d -prune -exec rm -rf {} +
rm -rf "$work/copy"; mkdir -p "$work/copy"
sync -f "$work"
EOF
cat > "$work/copy.sh" <<EOF
#!/bin/sh
cd "$work/real" && xargs -d '\n' cp --parents -t "$work/copy" < "$work/pages.txt" && sync -f "$work/copy"
EOF
chmod +x "$work/clean.sh" "$work/copy.sh"
prepare="--prepare $work/clean.sh"
[ "${RERUN:-0}" = 1 ] && prepare=""

cd "$work"
echo "== 1. analyze (every core) / cp --parents + sync -f"
$alternate $prepare "$cli analyze real" "$work/copy.sh"
echo "== 2. analyze --jobs 8 / --jobs 1 (speed-up = 1 / ratio)"
$alternate $prepare "$cli analyze --jobs 8 gen" "$cli analyze --jobs 1 gen"
echo "== 3. analyze (default --jobs) / --jobs 1"
$alternate $prepare "$cli analyze gen" "$cli analyze --jobs 1 gen"
echo "== 4. probe / head -qc 64"
$alternate "cd $work/real && xargs -a $work/images.txt -d '\n' $cli probe" "cd $work/real && xargs -a $work/images.txt -d '\n' head -qc 64"
echo "== 5. check / cat"
$alternate "$cli check real" "cd $work/real && xargs -a $work/pages.txt -d '\n' cat"
