#!/usr/bin/env bash
# Times `sorvane-cli check` against `sorvane-cli analyze` over the same pages, as whole processes,
# on a copy of the site (the analysis writes its output folders into it), and prints the check's
# counts per kind.
# usage: check_vs_analyze.sh SORVANE_CLI SITE_FOLDER [OPTION...]   (needs hyperfine)
set -euo pipefail
cli=$(realpath "$1")
site=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$site" "$work/site"
cd "$work"
find site -type d -name SorvaneOut -prune -o -type f \( -iname '*.htm' -o -iname '*.html' \) -print | sort > pages.txt
echo "pages: $(wc -l < pages.txt)"
"$cli" check "$@" site | tail -n 1 || true
hyperfine --warmup 1 --runs 5 -i \
    -n check "xargs -s 2000000 -d '\n' -a pages.txt $cli check $* > /dev/null" \
    -n check-folder "$cli check $* site > /dev/null" \
    -n analyze "xargs -s 2000000 -d '\n' -a pages.txt $cli analyze $* 2> /dev/null"
