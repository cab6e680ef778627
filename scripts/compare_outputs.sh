#!/usr/bin/env bash
# Runs the whole jobs of two sorvane-cli binaries over the same real folders and compares every
# file they write, their standard output, their log (standard error) and their exit status.
#
#   scripts/compare_outputs.sh OLD_CLI NEW_CLI [SITE...]
#
# SITE names a folder under $CORPUS/sites (default: every site that has a page list). For each
# binary, in turn and in the same place (so that paths in logs are the same):
#   - output: every folder of $CORPUS/images with the initial options (the page on standard
#     output), again with ChkAllFormats=1 (a binary that predates it refuses the option), and a copy of the GIF folder with TxtOutHTML set, so the written page is compared;
#   - analyze: each site copied afresh, all its pages in one call, once with the rewritten pages
#     beside the originals in the output folder and once replacing them (ChkAnlyzeOutDir=1);
#     then a third copy named by its folder, every page below it in one run per folder, and the
#     check of that folder (which writes nothing; a binary without it refuses it).
# Then the two result trees are compared byte for byte; the exit status is 0 when nothing differs.
# Environment: CORPUS (default /work/corpus), WORK (default a fresh folder under /tmp). Over every
# site the two result trees take about 5 GB, and each run needs room for one more while it runs;
# they are removed when nothing differs (KEEP=1 keeps them).
set -u

if [ $# -lt 2 ]; then
    echo "usage: $0 OLD_CLI NEW_CLI [SITE...]" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
corpus=${CORPUS:-/work/corpus}
work=${WORK:-$(mktemp -d /tmp/compare_outputs.XXXXXX)}
mkdir -p "$work"
work=$(realpath "$work")

if [ $# -gt 0 ]; then
    sites=("$@")
else
    sites=()
    for list in "$corpus"/sites/lists/*.txt; do
        name=$(basename "$list" .txt)
        [ "$name" = all ] || [ ! -d "$corpus/sites/$name" ] || sites+=("$name")
    done
fi

# One binary's results under $work/$2; the jobs themselves run in $work/run.
run_all() {
    local cli=$1 into=$work/$2 run=$work/run
    rm -rf "$run" "$into"
    mkdir -p "$run/out" "$into"

    for folder in "$corpus"/images/*/; do
        local kind
        kind=$(basename "$folder")
        local files=("$folder"*)
        (cd "$run" && "$cli" output "${files[@]}" >"out/output-$kind.stdout" 2>"out/output-$kind.stderr" </dev/null
         echo $? >"out/output-$kind.status")
        (cd "$run" && "$cli" output --set ChkAllFormats=1 "${files[@]}" \
             >"out/output-all-$kind.stdout" 2>"out/output-all-$kind.stderr" </dev/null
         echo $? >"out/output-all-$kind.status")
    done

    mkdir -p "$run/written"
    cp -r "$corpus/images/gif" "$run/written/gif"
    (cd "$run/written/gif" && "$cli" output --set TxtOutHTML=index.html ./* \
         >"$run/out/output-written.stdout" 2>"$run/out/output-written.stderr" </dev/null
     echo $? >"$run/out/output-written.status")

    local site placement
    for site in "${sites[@]}"; do
        for placement in 0 1; do
            local tree=$run/sites-$placement
            mkdir -p "$tree"
            cp -r "$corpus/sites/$site" "$tree/$site"
            local pages=()
            mapfile -t pages <"$corpus/sites/lists/$site.txt"
            local tag=analyze-$site-$placement
            (cd "$tree" && "$cli" analyze --set ChkAnlyzeOutDir=$placement "${pages[@]}" \
                 >"$run/out/$tag.stdout" 2>"$run/out/$tag.stderr" </dev/null
             echo $? >"$run/out/$tag.status")
        done
        # The site's folder itself, which stands for every page below it (a binary that predates
        # folders of pages refuses it).
        mkdir -p "$run/sites-tree"
        cp -r "$corpus/sites/$site" "$run/sites-tree/$site"
        # First the check of that copy (it should write nothing; the comparison would show it if it did).
        (cd "$run/sites-tree" && "$cli" check "$site" >"$run/out/check-$site.stdout" \
             2>"$run/out/check-$site.stderr" </dev/null
         echo $? >"$run/out/check-$site.status")
        (cd "$run/sites-tree" && "$cli" analyze "$site" >"$run/out/analyze-$site-tree.stdout" \
             2>"$run/out/analyze-$site-tree.stderr" </dev/null
         echo $? >"$run/out/analyze-$site-tree.status")
    done
    mv "$run" "$into/tree"
}

run_all "$old" old
run_all "$new" new

if diff -r --brief "$work/old/tree" "$work/new/tree" >"$work/differences.txt"; then
    echo "no difference: $(find "$work/old/tree" -type f | wc -l) files compared"
    # Both trees take some GB; they are kept only when they differ (or KEEP=1).
    [ "${KEEP:-0}" = 1 ] || rm -rf "$work/old" "$work/new"
    exit 0
fi
echo "$(wc -l <"$work/differences.txt") differences (list in $work/differences.txt):"
head -40 "$work/differences.txt"
exit 1
