#!/bin/sh
# Generated galleries against the HTML rules: html-validate over the pages sorvane-cli writes
# for a few option sets. Needs `npm ci` in tests/generate/validate (the README's test command
# runs it); without npm or without that install the test is skipped.
set -eu
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
validator=$here/validate/node_modules/.bin/html-validate
if ! command -v npm >/dev/null 2>&1 || [ ! -x "$validator" ]; then
    echo "html-validate is not installed (npm ci in tests/generate/validate): skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/img"
# Small GIFs of several sizes, one with every character a name must have escaped.
i=0
for size in 1x1 40x30 30x40 120x90 7x200 200x7; do
    w=${size%x*}; h=${size#*x}
    printf 'GIF89a' > "$work/img/p$i.gif"
    printf "\\$(printf %03o $((w % 256)))\\$(printf %03o $((w / 256)))\\$(printf %03o $((h % 256)))\\$(printf %03o $((h / 256)))" >> "$work/img/p$i.gif"
    printf '\000\000\000\054\000\000\000\000\001\000\001\000\000\002\002\104\001\000\073' >> "$work/img/p$i.gif"
    i=$((i + 1))
done
cp "$work/img/p3.gif" "$work/img/it's \"a\" & <b>.gif"
cd "$work"
n=0
for sets in "" \
    "ChkTable=1 TextRowImages=3 ChkAftTagName=1" \
    "ChkLink=1 ChkJavaView=1 TxtJVBGImage=bg.gif TxtBGImage=back.gif" \
    "ChkLink=1 OptLinkFile=3 TextLinkExt=html OptAlt=0 ChkAbsSize=1 TxtAbsWidth=50 TxtAbsHeight=50" \
    "ChkTable=1 TextRowImages=2 ChkTblApart=1 TextTblApart=2 ChkTblAlign=1 OptTblAlign=2 OptAfterImgTag=4 TextAfterImgTag=<em>写真</em>"; do
    args="--set OptPageStyle=1 --set TextImgDir=./img/"
    for set in $sets; do args="$args --set $set"; done
    # shellcheck disable=SC2086
    "$cli" output $args img/* > "page$n.html" 2>/dev/null
    n=$((n + 1))
done
"$validator" --config "$here/validate/.htmlvalidate.json" page*.html
echo "$n gallery pages valid"
