#!/bin/bash
# Peak memory of each command over pages that are dense in tags, and over a large page of text:
# peak RSS (from /usr/bin/time -v) divided by the page's size.
# Usage: bench/page_memory.sh [SORVANE_CLI] [WORK_FOLDER]
set -euo pipefail
cli=${1:-build/bin/sorvane-cli}
cli=$(readlink -f "$cli")
work=${2:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"

gif() { printf 'GIF89a\x20\x00\x10\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x20\x00\x10\x00\x00\x02\x02D\x01\x00;' >"$1"; }
make_page() { # NAME PYTHON-EXPRESSION
    mkdir -p "$1"
    gif "$1/a.gif"
    [ -s "$1/p.html" ] || python3 -c "import sys; sys.stdout.buffer.write($2)" >"$1/p.html"
}
make_page imgs    "b'<img src=\"a.gif\">\\n' * 1600000"
make_page comments "b'<!--' * 2000000"
make_page text    "(b'plain text of a page, no tags at all. ' * 26 + b'\\n') * 200000"
make_page sjis    "'<meta charset=\"shift_jis\">日本語\\n'.encode('shift_jis') + b'<img src=\"a.gif\">\\n' * 1600000"
make_page eucjp   "'<meta charset=\"euc-jp\">日本語\\n'.encode('euc_jp') + '<img src=\"a.gif\" alt=\"品確拡\">日本\\n'.encode('euc_jp') * 1000000"

printf '%-10s %-10s %10s %12s %8s\n' page command 'page MB' 'peak MB' ratio
for page in imgs comments text sjis eucjp; do
    size=$(stat -c %s "$page/p.html")
    for command in analyze dry-run check json; do
        rm -rf "$page/SorvaneOut"
        case $command in
        analyze) args=(analyze "$page/p.html") ;;
        dry-run) args=(analyze --dry-run "$page/p.html") ;;
        check) args=(check "$page/p.html") ;;
        json) args=(check --format=json "$page/p.html") ;;
        esac
        /usr/bin/time -v -o "$work/time.txt" "$cli" "${args[@]}" >/dev/null 2>&1 || true
        peak=$(awk '/Maximum resident/ {print $6}' "$work/time.txt")
        awk -v p="$page" -v c="$command" -v s="$size" -v k="$peak" \
            'BEGIN { printf "%-10s %-10s %10.1f %12.1f %8.2f\n", p, c, s / 1048576, k / 1024, k * 1024 / s }'
    done
done
