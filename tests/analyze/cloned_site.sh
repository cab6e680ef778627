#!/bin/bash
# Replaces the pages of a site, clones it with git (every file gets the time of the checkout),
# changes an image, and replaces again with the size refresh: every original kept in the output
# folder must still be the first original, and `restore` must put them back.
# Usage: cloned_site.sh SORVANE_CLI [PAGES]
set -u
cli=$(realpath "$1")
pages=${2:-50}
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-clone.XXXXXX")
trap 'rm -rf "$work"' EXIT
gif() { printf 'GIF89a'; printf "\\x$(printf %02x "$1")\\x00\\x$(printf %02x "$2")\\x00"; head -c 16 /dev/zero; }

mkdir -p "$work/site"
gif 32 16 > "$work/site/a.gif"
names=()
for ((i = 0; i < pages; i++)); do
    printf '<html><body><p>page %d</p>\n<img src="a.gif">\n</body></html>\n' "$i" > "$work/site/p$i.html"
    names+=("p$i.html")
done
cp -r "$work/site" "$work/original"
(cd "$work/site" && "$cli" analyze --set ChkAnlyzeOutDir=1 . 2>/dev/null) || { echo "the first run failed"; exit 1; }

export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t
(cd "$work/site" && git init -q && git add -A && git commit -qm site) || exit 1
git clone -q "$work/site" "$work/clone" || exit 1
# A clone checks files out in name order: every copy in SorvaneOut is newer than its page.
touch "$work/clone"/SorvaneOut/*.html
gif 10 40 > "$work/clone/a.gif"
(cd "$work/clone" && "$cli" analyze --set ChkAnlyzeOutDir=1 --set ChkSizeRefresh=1 . 2>"$work/second.log")
failed=0
for name in "${names[@]}"; do
    cmp -s "$work/original/$name" "$work/clone/SorvaneOut/$name" || { echo "$name: its original is gone from SorvaneOut"; failed=1; }
    grep -q 'WIDTH="10" HEIGHT="40"' "$work/clone/$name" || { echo "$name: not refreshed"; failed=1; }
done
[ $failed = 0 ] || exit 1
(cd "$work/clone" && "$cli" restore . 2>"$work/restore.log") || { echo "restore failed:"; tail -3 "$work/restore.log"; exit 1; }
for name in "${names[@]}"; do
    cmp -s "$work/original/$name" "$work/clone/$name" || { echo "$name: not restored"; failed=1; }
    [ ! -e "$work/clone/SorvaneOut/$name" ] || { echo "$name: its copy is still there after restoring"; failed=1; }
done
[ $failed = 0 ] && echo "$pages pages replaced, cloned, refreshed and restored: every original kept"
exit $failed
