#!/bin/bash
# Starts a replacing run and a normal run of `sorvane-cli analyze` on the same pages at once, many
# times, and checks that no original is lost: every page is its original or its rewritten form,
# and every page that was replaced has its original byte for byte in the output folder.
# Usage: two_runs.sh SORVANE_CLI [TRIALS] [PAGES]
set -u
cli=$(realpath "$1")
trials=${2:-20}
pages=${3:-300}
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-two.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/original"
printf 'GIF89a\x20\x00\x10\x00%016d' 0 | tr '0' '\0' > "$work/original/a.gif"
names=()
for ((i = 0; i < pages; i++)); do
    printf '<html><body><p>page %d</p>\n<img src="a.gif">\n</body></html>\n' "$i" > "$work/original/p$i.html"
    names+=("p$i.html")
done
declare -A orig
while read -r sum name; do orig[$name]=$sum; done < <(cd "$work/original" && md5sum "${names[@]}")

lost_total=0
for ((t = 0; t < trials; t++)); do
    site="$work/site"
    rm -rf "$site"
    cp -r "$work/original" "$site"
    (cd "$site" && "$cli" analyze --set ChkAnlyzeOutDir=1 . 2>/dev/null) &
    a=$!
    (cd "$site" && "$cli" analyze . 2>/dev/null) &
    b=$!
    wait "$a" "$b"
    lost=0
    while read -r sum name; do
        [ "$sum" = "${orig[$name]}" ] && continue
        copy=$(md5sum < "$site/SorvaneOut/$name" 2>/dev/null | cut -d' ' -f1)
        [ "$copy" = "${orig[$name]}" ] || lost=$((lost + 1))
    done < <(cd "$site" && md5sum "${names[@]}")
    [ $lost = 0 ] || echo "trial $t: $lost originals lost"
    lost_total=$((lost_total + lost))
done
[ $lost_total = 0 ] && echo "$trials trials of two runs at once over $pages pages: no original lost"
[ $lost_total = 0 ]
