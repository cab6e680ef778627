#!/bin/bash
# Runs two sorvane-cli binaries over large pages (past the size from which a UTF-8, EUC-JP or
# Shift_JIS page is worked on as its bytes) of many kinds and compares all they print and write: analyze in both modes,
# the dry run, the check in text and JSON. Exit status 0 when nothing differs.
# Usage: bench/large_page_outputs.sh OLD_CLI NEW_CLI [WORK_FOLDER]
set -uo pipefail
old=$(readlink -f "$1")
new=$(readlink -f "$2")
work=${3:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"

gif() { printf 'GIF89a\x20\x00\x10\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x20\x00\x10\x00\x00\x02\x02D\x01\x00;' >"$1"; }
rm -rf site && mkdir -p site/sub
gif site/a.gif
gif "site/画像.gif"
gif site/sub/b.gif
python3 - <<'PY'
block = ('<p>日本語の文 😀 <img src="a.gif"> and <IMG SRC=\'画像.gif\' alt="説明"></p>\n'
         '<img src=a.gif width=10 height="7"><img src="nope.gif"><Img src="sub/b.gif" border=0>\r\n'
         '<script>document.write("<img src=a.gif>")</script>\n'
         '<textarea><img src="a.gif"></textarea><div data-sorvane-ignore><img src="a.gif"></div>\n'
         '<Ä data-sorvane-ignore>x</ä><img src="a.gif"> <a href="x" title=\'>\'><img\tsrc="a.gif"/></a>\n'
         '<img src="a.gif" alt=日本 width="5"><img src="a.gif" width="32" height="16">\n')
body = block * 10000
pages = {
    'plain': '<!-- <img src="a.gif"> -->\n' + body + '<!-- <img src="a.gif"> --!>\n',
    'bom': '\ufeff' + body,
    'meta': '<meta charset="utf-8">\n' + body,
    'crlf': body.replace('\r\n', '\n').replace('\n', '\r\n'),
    'noend': body.rstrip('\n'),
    'base': body + '<base href="sub/"><img src="b.gif">\n',
    'openquote': body + '<img src="a.gif>\n<p>rest</p>\n' + body[:5000],
    'longs': body + '<p>ſ</p>\n',
    'comment': body + '<!-- never closed <img src="a.gif">' + body[:3000],
    'ascii': ('<p>x <img src="a.gif"> <img src="a.gif" width="32" height="16"></p>\n' * 70000),
}
for name, text in pages.items():
    with open(f'site/{name}.html', 'wb') as f:
        f.write(text.encode('utf-8'))
# EUC-JP and Shift_JIS; in Shift_JIS the second bytes of 品確拡都途田 are i, m, g, s, r and c.
japanese = ('<p>日本語の文 品確拡 ｱｲｳ <img src="a.gif"> と <IMG SRC=\'画像.gif\' alt="説明 都途田"></p>\n'
            '<img src=a.gif width=10 height="7" alt=品確><img src="nope.gif" title="拡"><Img src="sub/b.gif" border=0>\r\n'
            '<script>document.write("<img src=a.gif> 品")</scr品pt></script>\n'
            '<textarea><img src="a.gif"></textarea><div data-sorvane-ignore><img src="a.gif"></div>\n'
            '<q品 data-sorvane-ignore>x</q確><img src="a.gif"></q品> <a href="x" title=\'>都\'><img\tsrc="a.gif"/></a>\n'
            '<img src="a.gif" alt=日本 width="5" title="\x1c\x1a"><img src="a.gif" width="32" height="16">田途\n')
jbody = japanese * 10000
legacy = {
    'sjis': ('shift_jis', '<meta charset="shift_jis">\n' + jbody),
    'sjis-crlf': ('shift_jis', '<meta charset="Shift_JIS">\r\n' + jbody.replace('\r\n', '\n').replace('\n', '\r\n')),
    'sjis-guess': ('shift_jis', jbody + '<img src="a.gif>\n' + jbody[:4000]),
    'eucjp': ('euc_jp', '<meta charset="euc-jp">\n' + jbody),
    'eucjp-guess': ('euc_jp', jbody.rstrip('\n') + '<!-- never closed <img src="a.gif">'),
}
for name, (codec, text) in legacy.items():
    with open(f'site/{name}.html', 'wb') as f:
        f.write(text.encode(codec))
PY

runs() { # CLI INTO
    local cli=$1 into=$2
    rm -rf "$into" && mkdir -p "$into"
    for page in site/*.html; do
        local name
        name=$(basename "$page" .html)
        for mode in analyze replace dry-run check json; do
            rm -rf run && cp -r site run
            local args
            case $mode in
            analyze) args=(analyze "run/$name.html") ;;
            replace) args=(analyze --set ChkAnlyzeOutDir=1 "run/$name.html") ;;
            dry-run) args=(analyze --dry-run "run/$name.html") ;;
            check) args=(check "run/$name.html") ;;
            json) args=(check --format=json "run/$name.html") ;;
            esac
            "$cli" "${args[@]}" >"$into/$name-$mode.out" 2>"$into/$name-$mode.err" </dev/null
            echo $? >"$into/$name-$mode.status"
            # The record of originals differs between runs only in the time placed.
            find run -name .sorvane-originals -exec sh -c 'cut -f1-3,5- "$1" >"$1.cut" && rm "$1"' _ {} \;
            mv run "$into/$name-$mode.tree"
        done
    done
}
runs "$old" old
runs "$new" new
if diff -r --brief old new >differences.txt; then
    echo "no difference: $(find old -type f | wc -l) files compared"
    rm -rf old new run
    exit 0
fi
echo "$(wc -l <differences.txt) differences (list in $work/differences.txt):"
head -20 differences.txt
exit 1
