#!/bin/bash
# Kills `sorvane-cli analyze` in the replacing mode at random moments and checks that every page
# is afterwards its original or its rewritten form, and that every replaced page's original sits
# byte for byte in the output folder. A second, whole run must then keep those copies.
# Usage: kill_replacing.sh SORVANE_CLI [KILLS] [PAGES]
set -u
cli=$(realpath "$1")
kills=${2:-20}
pages=${3:-300}
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The originals: one image, pages that name it, each with some text of its own.
mkdir -p "$work/original"
printf 'GIF89a\x20\x00\x10\x00%016d' 0 | tr '0' '\0' > "$work/original/a.gif"
for ((i = 0; i < pages; i++)); do
    {
        printf '<html><body><p>page %d</p>\n' "$i"
        printf '<img src="a.gif"> %d\n' $(seq 1 $((i % 7 + 1)))
        head -c $((i * 37 % 4000)) /dev/zero | tr '\0' 'x'
        printf '\n</body></html>\n'
    } > "$work/original/p$i.html"
done
names=()
for ((i = 0; i < pages; i++)); do names+=("p$i.html"); done

# The rewritten forms, from one run that is not interrupted.
cp -r "$work/original" "$work/expected"
start=$(date +%s%N)
(cd "$work/expected" && "$cli" analyze --set ChkAnlyzeOutDir=1 "${names[@]}" 2>"$work/whole.log") || { echo "a whole run failed:"; tail -5 "$work/whole.log"; exit 1; }
span=$(( ($(date +%s%N) - start) / 1000 )) # microseconds

declare -A orig rewritten
while read -r sum name; do orig[$name]=$sum; done < <(cd "$work/original" && md5sum "${names[@]}")
while read -r sum name; do rewritten[$name]=$sum; done < <(cd "$work/expected" && md5sum "${names[@]}")

check() {
    local site=$1 what=$2 name sum
    declare -A copy=()
    while read -r sum name; do copy[$name]=$sum; done < <(cd "$site/SorvaneOut" 2>/dev/null && md5sum -- * 2>/dev/null)
    while read -r sum name; do
        if [ "$sum" = "${rewritten[$name]}" ]; then
            [ "${copy[$name]:-}" = "${orig[$name]}" ] \
                || { echo "$what: $name replaced, but its original is not in the output folder"; return 1; }
        elif [ "$sum" != "${orig[$name]}" ]; then
            echo "$what: $name is neither its original nor its rewritten form"
            return 1
        fi
    done < <(cd "$site" && md5sum "${names[@]}")
}

failed=0
for ((k = 0; k < kills; k++)); do
    site="$work/site"
    rm -rf "$site"
    cp -r "$work/original" "$site"
    delay=$(( (RANDOM * 32768 + RANDOM) % (span + span / 5 + 1) ))
    (cd "$site" && exec "$cli" analyze --set ChkAnlyzeOutDir=1 "${names[@]}" 2>/dev/null) &
    pid=$!
    sleep "$(printf '0.%06d' "$delay")" 2>/dev/null || sleep "$((delay / 1000000))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check "$site" "kill $k after ${delay}us" || { failed=1; continue; }
    # Run again to its end: every page rewritten, and the copies still the first originals.
    (cd "$site" && "$cli" analyze --set ChkAnlyzeOutDir=1 "${names[@]}" 2>/dev/null) || { echo "kill $k: the run after it failed"; failed=1; continue; }
    while read -r sum name; do
        [ "$sum" = "${rewritten[$name]}" ] || { echo "kill $k: $name not rewritten by the run after"; failed=1; break; }
    done < <(cd "$site" && md5sum "${names[@]}")
    check "$site" "kill $k, run after" || failed=1
done
[ $failed = 0 ] && echo "$kills kills over $pages pages (a whole run takes ${span}us): every page whole, every original kept"
exit $failed
