#!/usr/bin/env bash
# Runs the Windows build under Wine: sorvane-cli.exe over a table of commands, each run also with
# the Linux build on its own copy of the same files, then the window on a virtual display.
#
#   tests/windows/run_wine_tests.sh PACKAGE_DIR LINUX_CLI [SITE_DIR]
#
# PACKAGE_DIR is the unpacked zip (build-windows/package/sorvane-VERSION-windows-x64); LINUX_CLI the
# Linux sorvane-cli. SITE_DIR, when given, is a real site whose pages are rewritten by both builds
# and compared byte for byte. A row passes when its status and what it looks for are right and
# both builds printed the same and left the same files. The screenshot of the window is kept in
# $SORVANE_WINE_WORK/window.png.
set -euo pipefail

package=$(cd "$1" && pwd)
linux_cli=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
site=${3:-}
work=${SORVANE_WINE_WORK:-/tmp/windows/wine-tests}
export WINEPREFIX=${SORVANE_WINEPREFIX:-/tmp/windows/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine reads the command line in the locale's character set: UTF-8. Its Windows then has a
# Western code page, which the program must not depend on for Japanese names.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
display=${SORVANE_WINE_DISPLAY:-:47}

missing=()
for tool in wine:wine wine64:wine64 Xvfb:xvfb openbox:openbox xdotool:xdotool import:imagemagick convert:imagemagick; do
    command -v "${tool%%:*}" >/dev/null || [ -x "/usr/lib/wine/${tool%%:*}" ] || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "As root, run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi

rm -rf "$work"
mkdir -p "$work"
if [ ! -d "$WINEPREFIX/drive_c" ]; then
    wineboot -i >/dev/null 2>&1 || true
fi
# Wine has no Japanese font of its own: the system's Noto CJK is linked into the prefix and put in
# for the families Japanese Windows has.
fonts=$WINEPREFIX/drive_c/windows/Fonts
for font in /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc; do
    [ -f "$font" ] && ln -sf "$font" "$fonts/"
done
cat > "$work/fonts.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS UI Gothic"="Noto Sans CJK JP"
"MS Gothic"="Noto Sans CJK JP"
"MS PGothic"="Noto Sans CJK JP"
"ＭＳ ゴシック"="Noto Sans CJK JP"
"ＭＳ Ｐゴシック"="Noto Sans CJK JP"
"Meiryo"="Noto Sans CJK JP"
"Yu Gothic UI"="Noto Sans CJK JP"
"MS Shell Dlg"="Noto Sans CJK JP"
"MS Shell Dlg 2"="Noto Sans CJK JP"
"Tahoma"="Noto Sans CJK JP"
REG
# A .reg file of version 5 is UTF-16 with its byte-order mark.
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/fonts.reg"; } > "$work/fonts-utf16.reg"
wine regedit /S "$(winepath -w "$work/fonts-utf16.reg")" >/dev/null 2>&1
# One Wine server for every run of the table, not one started per command.
wineserver -p 60 || true

winpath() { winepath -w "$1" 2>/dev/null; }

# --- Fixtures -------------------------------------------------------------------------------------
fixture=$work/fixture
mkdir -p "$fixture/site/sub" "$fixture/sjis" "$fixture/日本語"
convert -size 32x16 xc:red "$fixture/site/a.gif"
convert -size 64x48 xc:blue "$fixture/site/b.jpg"
convert -size 20x10 xc:green "$fixture/site/sub/c.png"
cp "$fixture/site/a.gif" "$fixture/日本語/画像.gif"
printf '<p>\r\n<img src="a.gif">\r\n<img src="b.jpg" alt="b">\r\n</p>\r\n' > "$fixture/site/p.html"
printf '<img src="../a.gif">\n<img src="c.png" width="9" height="9">\n' > "$fixture/site/sub/q.htm"
printf '<IMG SRC="a.gif" WIDTH="32" HEIGHT="16">\n' > "$fixture/site/sized.html"
cp "$fixture/site/a.gif" "$fixture/sjis/"
{ printf '<meta charset="Shift_JIS">\r\n<p>'; printf '画像の大きさ、〜と①' | iconv -f UTF-8 -t CP932; printf '</p>\r\n<img src="a.gif">\r\n'; } > "$fixture/sjis/p.html"
# Past the 260 characters of MAX_PATH, once the prefix's own path is before it.
deep=$fixture/long/$(printf 'folder-with-a-rather-long-name-%02d/' 1 2 3 4 5 6)
mkdir -p "$deep"
cp "$fixture/site/a.gif" "$deep/"
printf '<img src="a.gif">\r\n' > "$deep/p.html"
printf '<p>日本語の名前</p>\n<img src="画像.gif">\n<img src="%%E7%%94%%BB%%E5%%83%%8F.gif">\n' > "$fixture/日本語/ページ.html"

# --- The table ------------------------------------------------------------------------------------
passed=0
failed=0
# Every file and its bytes; the record of kept originals without the time of the run it notes.
tree() {
    (cd "$1" && find . -type f ! -name .sorvane-originals -print0 | sort -z | xargs -0 -r sha1sum
     find . -type f -name .sorvane-originals -print0 | sort -z | while IFS= read -r -d '' record; do
         echo "$(cut -f1-3,5- "$record" | sha1sum | cut -d' ' -f1)  $record (times left out)"
     done)
}

# row NAME STATUS FOLDER LOOK_IN PATTERN -- ARGS...
# Runs ARGS in a copy of fixture/FOLDER with each build. "@DIR@" in an argument is the copy's own
# absolute path (Z:\... under Wine, where "/" in such an argument is "\"). LOOK_IN is "out" or a
# file in the copy that must hold PATTERN.
row() {
    local name=$1 status=$2 folder=$3 look=$4 pattern=$5
    shift 6
    local dir=$work/rows/$((passed + failed))
    mkdir -p "$dir"
    cp -r "$fixture/$folder" "$dir/linux"
    cp -r "$fixture/$folder" "$dir/wine"
    local linux_args=() wine_args=() arg
    for arg in "$@"; do
        linux_args+=("${arg//@DIR@/$dir/linux}")
        if [[ $arg == *@DIR@* ]]; then
            arg=${arg//\//\\}
            wine_args+=("${arg//@DIR@/$(winpath "$dir/wine")}")
        else
            wine_args+=("$arg")
        fi
    done
    local linux_status=0 wine_status=0
    (cd "$dir/linux" && "$linux_cli" "${linux_args[@]}" >../linux.out 2>../linux.err) || linux_status=$?
    (cd "$dir/wine" && wine "$package/sorvane-cli.exe" "${wine_args[@]}" >../wine.out 2>../wine.err) || wine_status=$?
    local problems=()
    [ "$wine_status" -eq "$status" ] || problems+=("status $wine_status under Wine, expected $status")
    [ "$linux_status" -eq "$status" ] || problems+=("status $linux_status on Linux, expected $status")
    local look_file=$dir/wine.out
    [ "$look" = out ] || look_file=$dir/wine/$look
    if [ -n "$pattern" ] && ! grep -qaF -- "$pattern" "$look_file" 2>/dev/null; then
        problems+=("$look lacks: $pattern")
    fi
    # Paths that the row put in differ by their spelling only.
    local wine_dir
    wine_dir=$(winpath "$dir/wine" | sed 's/[\\]/\\\\/g')
    sed -e "s|$wine_dir|@DIR@|g" "$dir/wine.out" > "$dir/wine.cmp"
    # Windows shows its paths with "\"; no fixture has one otherwise.
    sed -i 's|\\|/|g' "$dir/wine.cmp"
    sed -e "s|$dir/linux|@DIR@|g" "$dir/linux.out" > "$dir/linux.cmp"
    cmp -s "$dir/wine.cmp" "$dir/linux.cmp" || problems+=("stdout differs from the Linux build's")
    [ "$(tree "$dir/wine")" = "$(tree "$dir/linux")" ] || problems+=("the files left differ from the Linux build's")
    if [ ${#problems[@]} -eq 0 ]; then
        passed=$((passed + 1))
        echo "PASS  $name"
    else
        failed=$((failed + 1))
        echo "FAIL  $name: ${problems[*]}"
        echo "      wine stderr: $(head -c 600 "$dir/wine.err")"
        diff <(tree "$dir/linux") <(tree "$dir/wine") | head -10 | sed 's/^/      /' || true
    fi
}

row "probe: GIF, JPEG, PNG, a missing file" 1 site out $'GIF\t32\t16\ta.gif' -- probe a.gif b.jpg sub/c.png none.gif
row "probe: a Japanese file name" 0 日本語 out $'GIF\t32\t16\t画像.gif' -- probe 画像.gif
row "probe: a path with a drive letter" 0 site out $'JPG\t64\t48\t' -- probe '@DIR@/b.jpg'
row "output: the page on stdout" 0 site out 'WIDTH="64" HEIGHT="48"' -- output a.gif b.jpg
row "output: into a file beside the images" 0 site out.html 'WIDTH="32"' -- output --set TxtOutHTML=out.html a.gif
row "analyze: into the output folder" 0 site SorvaneOut/p.html 'WIDTH="32" HEIGHT="16"' -- analyze --yes p.html sized.html
row "analyze: replacing the pages, originals kept" 0 site p.html 'WIDTH="64" HEIGHT="48"' -- analyze --yes --set ChkAnlyzeOutDir=1 p.html
row "analyze: a folder and the one below it" 0 site sub/SorvaneOut/q.htm 'WIDTH="32"' -- analyze --yes .
row "analyze: a Shift_JIS page keeps its bytes" 0 sjis SorvaneOut/p.html 'WIDTH="32" HEIGHT="16"' -- analyze --yes p.html
row "analyze: a Japanese page and image name" 0 日本語 SorvaneOut/ページ.html 'WIDTH="32"' -- analyze --yes ページ.html
row "analyze: a folder given with its drive letter" 0 site SorvaneOut/p.html 'WIDTH="32"' -- analyze --yes '@DIR@'
row "analyze: a drive-letter path, replacing" 0 site sub/q.htm 'WIDTH="32"' -- analyze --yes --set ChkAnlyzeOutDir=1 '@DIR@/sub/q.htm'
long_page=$(cd "$fixture/long" && find . -name p.html | sed 's|^\./||')
row "analyze: a path past 260 characters, replacing" 0 long "$long_page" 'WIDTH="32"' -- analyze --yes --set ChkAnlyzeOutDir=1 "@DIR@/$long_page"
row "check: findings, nothing written" 1 site out 'missing-size' -- check .
row "check: a Shift_JIS page" 1 sjis out 'missing-size' -- check p.html
row "usage error" 2 site '' '' -- analyze --fast

# --- One real site, rewritten by both builds ----------------------------------------------------
if [ -n "$site" ]; then
    mkdir -p "$work/site"
    # Links are copied as the files they point to: Wine shows them as such to the program.
    cp -rL "$site" "$work/site/original"
    for placement in 0 1; do
        linux=$work/site/linux-$placement
        wine=$work/site/wine-$placement
        cp -r "$work/site/original" "$linux"
        cp -r "$work/site/original" "$wine"
        linux_status=0 wine_status=0
        (cd "$linux" && "$linux_cli" analyze --yes --set ChkAnlyzeOutDir=$placement . \
             >/dev/null 2>"$linux.err") || linux_status=$?
        (cd "$wine" && wine "$package/sorvane-cli.exe" analyze --yes --set ChkAnlyzeOutDir=$placement . \
             >/dev/null 2>"$wine.err") || wine_status=$?
        name="a real site, $(basename "$site"), $([ $placement = 0 ] && echo "into the output folders" || echo "replacing the pages")"
        files=$(cd "$linux" && find . -type f | wc -l)
        changed=$(diff -rq "$work/site/original" "$linux" | grep -c '^Files' || true)
        added=$(diff -rq "$work/site/original" "$linux" | grep -c '^Only in' || true)
        if [ "$linux_status" -ne "$wine_status" ]; then
            failed=$((failed + 1))
            echo "FAIL  $name: status $linux_status on Linux, $wine_status under Wine"
        elif [ "$(tree "$linux")" != "$(tree "$wine")" ]; then
            failed=$((failed + 1))
            echo "FAIL  $name: the files differ:"
            diff <(tree "$linux") <(tree "$wine") | head -10 | sed 's/^/      /' || true
        else
            passed=$((passed + 1))
            echo "PASS  $name: $files files byte-identical (pages changed: $changed, new files or folders: $added), status $wine_status"
        fi
    done
fi

# --- The window ---------------------------------------------------------------------------------
# Run from a copy: the program writes its settings file beside itself when it ends.
cp -r "$package" "$work/app"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm_pid=$!
(cd "$work/app" && DISPLAY=$display wine sorvane.exe >"$work/window.log" 2>&1) &
window=
for _ in $(seq 1 60); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Sorvane' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.5
done
if [ -z "$window" ]; then
    failed=$((failed + 1))
    echo "FAIL  the window: none appeared within 30 s"
else
    sleep 3
    DISPLAY=$display import -window root "$work/window.png" || true
    title=$(DISPLAY=$display xdotool getwindowname "$window" 2>/dev/null) || title="(no title)"
    DISPLAY=$display xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
    for _ in $(seq 1 40); do
        [ -f "$work/app/Sorvane.ini" ] && break
        sleep 0.5
    done
    if [ -f "$work/app/Sorvane.ini" ]; then
        passed=$((passed + 1))
        echo "PASS  the window: \"$title\" shown (screenshot $work/window.png), Sorvane.ini written beside the .exe on closing"
    else
        failed=$((failed + 1))
        echo "FAIL  the window: \"$title\" shown (screenshot $work/window.png), but no Sorvane.ini beside the .exe after closing"
    fi
fi

echo "Wine tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
