#!/bin/bash
# The dry run's diff applied with patch -p1 changes the pages and nothing else, whatever the
# names of their folders: a name holding a line break cannot smuggle header lines of its own.
# Usage: dry_run_patch.sh SORVANE_CLI
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
gif() { printf 'GIF89a\x20\x00\x10\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x20\x00\x10\x00\x00\x02\x02D\x01\x00;' >"$1"; }
evil=$'evil\n+++ b/victim.txt\n@@ -1 +1 @@\n-keep\n+PWNED\n--- a/z'
names=("$evil" 'quote"back\slash' $'tab\there' 'plain' '日本語')
mkdir site
printf 'keep\n' >site/victim.txt
for n in "${names[@]}"; do
    mkdir -p "site/$n"
    gif "site/$n/a.gif"
    printf '<p>\n<img src="a.gif">\n</p>\n' >"site/$n/p.html"
done
cp -a site before
(cd site && "$cli" analyze --dry-run . >../d.patch 2>../log) || true
status=0
(cd site && patch -p1 --batch --quiet <../d.patch) || { echo "patch failed"; cat d.patch; exit 1; }
[ "$(cat site/victim.txt)" = keep ] || { echo "victim.txt was rewritten"; status=1; }
[ ! -e site/z ] || { echo "a file z was made"; status=1; }
for n in "${names[@]}"; do
    if ! grep -q '<IMG SRC="a.gif" WIDTH="32" HEIGHT="16"' "site/$n/p.html"; then
        printf 'page not patched: %q\n' "$n/p.html"; status=1
    fi
done
changed=$(diff -r before site | grep -c '^diff ' || true)
[ "$changed" = "${#names[@]}" ] || { echo "changed $changed files, expected ${#names[@]}"; diff -r before site || true; status=1; }
exit $status
