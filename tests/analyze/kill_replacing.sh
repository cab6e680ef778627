#!/bin/bash
# Kills `sorvane-cli analyze` in the replacing mode at random moments and checks that every page
# is afterwards its original or its rewritten form, and that every replaced page's original sits
# byte for byte in the output folder. A second, whole run must then keep those copies, and remove
# the temporaries the killed run left (saying how many).
# With FOLDERS above 1 the pages are spread over that many folders, named to the command as folders.
# Usage: kill_replacing.sh SORVANE_CLI [KILLS] [PAGES] [FOLDERS]
set -u
cli=$(realpath "$1")
kills=${2:-20}
pages=${3:-300}
folders=${4:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvane-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The originals: one image in each folder, pages that name it, each with some text of its own.
# names: the pages by their paths in the site; args: what the command is given.
names=()
args=()
for ((f = 0; f < folders; f++)); do
    dir=$([ "$folders" = 1 ] && echo . || echo "d$f")
    mkdir -p "$work/original/$dir"
    printf 'GIF89a\x20\x00\x10\x00%016d' 0 | tr '0' '\0' > "$work/original/$dir/a.gif"
    [ "$folders" = 1 ] || args+=("$dir")
done
for ((i = 0; i < pages; i++)); do
    name="p$i.html"
    [ "$folders" = 1 ] || name="d$((i % folders))/$name"
    {
        printf '<html><body><p>page %d</p>\n' "$i"
        printf '<img src="a.gif"> %d\n' $(seq 1 $((i % 7 + 1)))
        head -c $((i * 37 % 4000)) /dev/zero | tr '\0' 'x'
        printf '\n</body></html>\n'
    } > "$work/original/$name"
    names+=("$name")
done
# Each page's copy sits in the output folder of its own folder.
declare -A copyOf
for name in "${names[@]}"; do
    if [[ $name == */* ]]; then copyOf[$name]="${name%/*}/SorvaneOut/${name##*/}"; else copyOf[$name]="SorvaneOut/$name"; fi
done
[ "$folders" = 1 ] && args=("${names[@]}")

# The rewritten forms, from one run that is not interrupted.
cp -r "$work/original" "$work/expected"
start=$(date +%s%N)
(cd "$work/expected" && "$cli" analyze --set ChkAnlyzeOutDir=1 "${args[@]}" 2>"$work/whole.log") || { echo "a whole run failed:"; tail -5 "$work/whole.log"; exit 1; }
span=$(( ($(date +%s%N) - start) / 1000 )) # microseconds

declare -A orig rewritten
while read -r sum name; do orig[$name]=$sum; done < <(cd "$work/original" && md5sum "${names[@]}")
while read -r sum name; do rewritten[$name]=$sum; done < <(cd "$work/expected" && md5sum "${names[@]}")

check() {
    local site=$1 what=$2 name sum
    declare -A copy=()
    while read -r sum name; do copy[$name]=$sum; done < <(cd "$site" && md5sum -- "${copyOf[@]}" 2>/dev/null)
    while read -r sum name; do
        if [ "$sum" = "${rewritten[$name]}" ]; then
            [ "${copy[${copyOf[$name]}]:-}" = "${orig[$name]}" ] \
                || { echo "$what: $name replaced, but its original is not in the output folder"; return 1; }
        elif [ "$sum" != "${orig[$name]}" ]; then
            echo "$what: $name is neither its original nor its rewritten form"
            return 1
        fi
    done < <(cd "$site" && md5sum "${names[@]}")
}

failed=0
left_total=0
for ((k = 0; k < kills; k++)); do
    site="$work/site"
    rm -rf "$site"
    cp -r "$work/original" "$site"
    delay=$(( (RANDOM * 32768 + RANDOM) % (span + span / 5 + 1) ))
    (cd "$site" && exec "$cli" analyze --set ChkAnlyzeOutDir=1 "${args[@]}" 2>/dev/null) &
    pid=$!
    sleep "$(printf '0.%06d' "$delay")" 2>/dev/null || sleep "$((delay / 1000000))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check "$site" "kill $k after ${delay}us" || { failed=1; continue; }
    left=$(find "$site" -name '.sv-??????' -type f | wc -l)
    left_total=$((left_total + left))
    # Run again to its end: every page rewritten, and the copies still the first originals.
    (cd "$site" && "$cli" analyze --set ChkAnlyzeOutDir=1 "${args[@]}" 2>"$work/after.log") || { echo "kill $k: the run after it failed"; failed=1; continue; }
    still=$(find "$site" -name '.sv-??????' -type f | wc -l)
    said=$(grep -o '一時ファイルを [0-9]* 個消しました' "$work/after.log" | grep -o '[0-9]*' | paste -sd+ | bc)
    [ "$still" = 0 ] || { echo "kill $k: $still temporaries left after the run after it"; failed=1; }
    [ "${said:-0}" = "$left" ] || { echo "kill $k: $left temporaries left, the run after said it removed ${said:-0}"; failed=1; }
    while read -r sum name; do
        [ "$sum" = "${rewritten[$name]}" ] || { echo "kill $k: $name not rewritten by the run after"; failed=1; break; }
    done < <(cd "$site" && md5sum "${names[@]}")
    check "$site" "kill $k, run after" || failed=1
done
[ $failed = 0 ] && echo "$kills kills over $pages pages in $folders folders (a whole run takes ${span}us): every page whole, every original kept, $left_total leftover temporaries removed by the runs after"
exit $failed
