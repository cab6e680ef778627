#!/bin/bash
# Pages past PATH_MAX (folders nested deeper than a path can name) are never passed over in
# silence: each one the command cannot open is named in the log and counted as failed, for
# analyze, its dry run and check alike; the pages above them are done as usual.
# Usage: deep_pages.sh SORVANE_CLI
set -euo pipefail
cli=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# 150 folders of 32 bytes, a page and an image in each of the last 35: pages at 3,700-4,900 bytes.
python3 - <<'PY'
import os
gif = b'GIF89a\x20\x00\x10\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x20\x00\x10\x00\x00\x02\x02D\x01\x00;'
os.mkdir('s')
fd = os.open('s', os.O_RDONLY)
for level in range(150):
    os.mkdir('d' * 32, dir_fd=fd)
    inner = os.open('d' * 32, os.O_RDONLY, dir_fd=fd)
    os.close(fd)
    fd = inner
    if level >= 115:
        for name, data in (('p.html', b'<img src="a.gif">\n'), ('a.gif', gif)):
            f = os.open(name, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
            os.write(f, data)
            os.close(f)
PY
total=35
status=0
for command in analyze dry-run check; do
    case $command in
    analyze) args=(analyze s) ;;
    dry-run) args=(analyze --dry-run s) ;;
    check) args=(check s) ;;
    esac
    rc=0
    "$cli" "${args[@]}" >out 2>log || rc=$?
    too_long=$(grep -c 'パスが長すぎて' log || true)
    case $command in
    analyze)
        done_pages=$(grep -c '^File: ' log || true)
        last=$(tail -1 log)
        written=$(sed -n 's/^書き込んだページ: \([0-9]*\) 件.*/\1/p' <<<"$last")
        failed=$(sed -n 's/.*失敗したページ: \([0-9]*\) 件/\1/p' <<<"$last")
        [ "$((done_pages + too_long))" = "$total" ] || { echo "$command: $done_pages done + $too_long too long != $total"; status=1; }
        [ "$failed" -ge "$too_long" ] || { echo "$command: $failed failed < $too_long too long"; status=1; }
        [ "$((written + failed))" = "$total" ] || { echo "$command: $written written + $failed failed != $total"; status=1; } ;;
    dry-run)
        diffs=$(grep -c '^+++ ' out || true)
        [ "$((diffs + too_long))" = "$total" ] || { echo "$command: $diffs diffs + $too_long too long != $total"; status=1; } ;;
    check)
        checked=$(sed -n 's/^ページ: \([0-9]*\).*/\1/p' log | tail -1)
        [ "$too_long" -gt 0 ] || { echo "$command: nothing said of the pages too deep"; status=1; } ;;
    esac
    [ "$too_long" -gt 0 ] || { echo "$command: no page reported as too long"; status=1; }
    [ "$rc" = 1 ] || { echo "$command: exit $rc, not 1"; status=1; }
done
exit $status
