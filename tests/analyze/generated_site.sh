#!/bin/bash
# A site as a static generator writes it (pictures of AVIF and WebP sources and a JPEG IMG with
# a width srcset, paths from the site root): the check finds nothing in the untouched build; with
# the sizes stripped, the analysis writes the generator's sizes back (the largest candidate's,
# not the SRC's), under every option set, and a second run changes nothing.
# Usage: generated_site.sh SORVANE_CLI SITE
set -u
cli=$(realpath "$1")
site=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-generated.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }
pages=(index.html posts/harbour.html posts/market.html)

cp -r "$site" "$work/build"
if ! "$cli" check --site-root "$work/build" "$work/build" > "$work/check.txt" 2>&1; then
    fail "the check found something in the untouched build:"; cat "$work/check.txt"
fi
grep -q 'stale-size 0' "$work/check.txt" || fail "stale-size in the untouched build"
# The footer's IMG has a srcset and no src: with the kept markup it is sized, and fits.
if ! "$cli" check --site-root "$work/build" --set ChkKeepMarkup=1 "$work/build" > "$work/check.txt" 2>&1; then
    fail "the check with the kept markup found something in the untouched build:"; cat "$work/check.txt"
fi

strip() {
    rm -rf "$work/site"
    cp -r "$site" "$work/site"
    for page in "${pages[@]}"; do
        sed -i -E 's/ (width|height)="[0-9]+"//g' "$work/site/$page"
    done
}
analyze() { "$cli" analyze --site-root "$work/site" --set ChkAnlyzeOutDir=1 "$@" "$work/site" 2>/dev/null; }

for options in "" "ChkKeepMarkup=1" "ChkAllFormats=1" "ChkKeepMarkup=1 ChkAllFormats=1" "ChkSizeRefresh=1 ChkSizeForce=1"; do
    sets=()
    for o in $options; do sets+=(--set "$o"); done
    strip
    analyze "${sets[@]}" || fail "[$options] the analysis failed"
    pictures=$(cat "${pages[@]/#/$work/site/}" | grep -o '<picture>' | wc -l)
    sized=$(cat "${pages[@]/#/$work/site/}" | grep -oiE '<img[^>]*width="1200" height="750"' | wc -l)
    [ "$sized" = "$pictures" ] || fail "[$options] $sized of $pictures pictures got 1200x750"
    if cat "${pages[@]/#/$work/site/}" | grep -oiE '<img[^>]*srcset="/img/[a-z]+-400[^>]*' | grep -qiE 'width="400"'; then
        fail "[$options] a picture got the size of its smallest candidate"
    fi
    grep -qiE 'src="/img/logo.gif" (srcset="[^"]*" )?width="120" height="40"' "$work/site/index.html" \
        || fail "[$options] the logo's 1x size is not 120x40"
    # The art-directed square crop gets its own size only where its files are read (AVIF, WebP).
    squares=$(grep -oE '<source media="\(max-width: 600px\)"[^>]*>' "$work/site/posts/harbour.html" | grep -c 'width="600" height="600"')
    case "$options" in
    *ChkAllFormats=1*) [ "$squares" = 2 ] || fail "[$options] $squares of 2 square sources sized" ;;
    *) [ "$squares" = 0 ] || fail "[$options] a source sized without the boxes" ;;
    esac
    # Without a src, only the kept markup can write the size back, after the srcset.
    footer=$(grep -oE '<footer><img [^>]*>' "$work/site/index.html")
    case "$options" in
    *ChkKeepMarkup=1*) want='<footer><img srcset="/img/logo.gif 1x, /img/logo-2x.gif 2x" width="120" height="40" alt="">' ;;
    *) want='<footer><img srcset="/img/logo.gif 1x, /img/logo-2x.gif 2x" alt="">' ;;
    esac
    [ "$footer" = "$want" ] || fail "[$options] the footer's IMG without src is $footer"
    if [ "$options" = "ChkKeepMarkup=1" ]; then
        for page in "${pages[@]}"; do
            cmp -s "$site/$page" "$work/site/$page" || fail "[$options] $page is not the generator's build again"
        done
    fi
    cp -r "$work/site" "$work/once"
    analyze "${sets[@]}" || fail "[$options] the second analysis failed"
    for page in "${pages[@]}"; do
        cmp -s "$work/once/$page" "$work/site/$page" || fail "[$options] the second run changed $page"
    done
    rm -rf "$work/once"
done
[ $failed = 0 ] && echo "generated site: check clean, sizes written back under every option set, second runs unchanged"
exit $failed
