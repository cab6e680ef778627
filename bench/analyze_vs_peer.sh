#!/bin/bash
# Whole processes side by side on the same pages, in one hyperfine run: `sorvane-cli analyze` on
# every core, the same with --jobs 1, and PostHTML with posthtml-img-autosize writing the same
# pages to an output folder. The pages are copied to a work folder on the machine's disk first
# (each of our runs writes the SorvaneOut folders beside them).
# Usage: analyze_vs_peer.sh SORVANE_CLI WORK_FOLDER SITE... (site folders under /work/corpus/sites)
# e.g. RUNS=5 bench/analyze_vs_peer.sh build/bin/sorvane-cli /work/tmp/bench apache2-manual debian-handbook
set -eu
cli=$(realpath "$1")
work=$2
shift 2
corpus=/work/corpus/sites
mkdir -p "$work/sites"
cd "$work/sites"
for site in "$@"; do
    [ -d "$site" ] || cp -r "$corpus/$site" .
done
# The pages our tool finds below the folders (its output folders apart), for the peer to do too.
find "$@" -name SorvaneOut -prune -o -type f \( -iname '*.html' -o -iname '*.htm' \) -print | sort > pages.txt
echo "$(wc -l < pages.txt) pages in $(xargs -a pages.txt -d '\n' dirname | sort -u | wc -l) folders; nproc $(nproc); $(df -T . | awk 'NR==2 {print $2}')"
"$cli" analyze "$@" 2>&1 | tail -1
hyperfine -w 1 -r "${RUNS:-5}" --export-markdown "$work/analyze_vs_peer.md" \
    -n 'sorvane-cli analyze' "$cli analyze $* 2>/dev/null" \
    -n 'sorvane-cli analyze --jobs 1' "$cli analyze --jobs 1 $* 2>/dev/null" \
    -n 'posthtml-img-autosize' "node /work/corpus/node/posthtml-run.js --out $work/peer --list pages.txt 2>/dev/null"
