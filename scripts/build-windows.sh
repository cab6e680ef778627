#!/usr/bin/env bash
# Cross-builds Sorvane for 64-bit Windows and packs sorvane-VERSION-windows-x64.zip.
#
# Qt for MinGW is not packaged in Debian, so the first run builds Qt Base (Core, Gui, Widgets,
# Test) and its Japanese translations from Debian's own source packages and keeps the result in
# ~/.cache/sorvane-qt-mingw; later runs reuse it. The host tools (moc, rcc, uic) come from the
# installed qt6-base-dev-tools, which is why the Qt version must match the host's.
#
#   scripts/build-windows.sh            everything: toolchain, Qt (once), Sorvane, the zip
#   scripts/build-windows.sh --qt-only  only the cached Qt
#
# Needs root for apt-get the first time (toolchain, a deb-src line, the sources).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

qt_only=0
[ "${1:-}" = --qt-only ] && qt_only=1

cache=${SORVANE_QT_MINGW_CACHE:-$HOME/.cache/sorvane-qt-mingw}
host_qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null | sed 's/+.*//; s/~.*//; s/-.*//')
if [ -z "$host_qt_version" ]; then
    echo "qt6-base-dev-tools is not installed; run scripts/test.sh once (it installs the Linux build's packages)." >&2
    exit 1
fi
prefix=$cache/qt-$host_qt_version-mingw-x64
build_dir=${SORVANE_WINDOWS_BUILD_DIR:-$root/build-windows}
# The toolchain file looks for libraries here as well (ICU for Qt, Qt for Sorvane).
export SORVANE_QT_MINGW_PREFIX=$prefix
jobs=${SORVANE_JOBS:-$(nproc)}

stage_start=0
stage() { stage_name=$1; stage_start=$SECONDS; echo "== $stage_name"; }
stage_done() { echo "== $stage_name: $((SECONDS - stage_start)) s"; }

# --- Toolchain --------------------------------------------------------------------------------
stage "toolchain"
needed=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev dpkg-dev zip)
missing=()
for p in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "As root, run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi
stage_done

# --- Qt sources -------------------------------------------------------------------------------
src=$cache/src
if [ ! -f "$prefix/.complete" ]; then
    stage "Qt sources"
    mkdir -p "$src"
    if ! ls -d "$src"/qt6-base-*/ >/dev/null 2>&1 || ! ls -d "$src"/qt6-translations-*/ >/dev/null 2>&1; then
        # apt-get source needs a deb-src line; mirror the deb lines the machine already has.
        if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
            if [ "$(id -u)" -ne 0 ]; then
                echo "As root, add a deb-src line for bookworm to /etc/apt/sources.list.d/ and run apt-get update." >&2
                exit 1
            fi
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                > /etc/apt/sources.list.d/sorvane-deb-src.sources
            apt-get -o DPkg::Lock::Timeout=900 update
        fi
        ls -d "$src"/qt6-base-*/ >/dev/null 2>&1 || (cd "$src" && apt-get source qt6-base)
        # The mirror here may lack the translations' source tarball; the binary package built
        # from it (qt6-translations-l10n) holds the same .qm, which is platform-independent.
        (cd "$src" && apt-get source qt6-translations) ||
            echo "apt-get source qt6-translations failed; qtbase_ja.qm will come from Debian's qt6-translations-l10n package"
    fi
    stage_done
fi
if [ ! -f "$prefix/.complete" ] && ! ls -d "$src"/icu-*/ >/dev/null 2>&1; then
    (cd "$src" && apt-get source icu)
fi
qtbase_src=$(ls -d "$src"/qt6-base-*/ 2>/dev/null | head -n1)
translations_src=$(ls -d "$src"/qt6-translations-*/ 2>/dev/null | head -n1 || true)

# --- ICU for MinGW ----------------------------------------------------------------------------
# Qt converts Shift_JIS, EUC-JP and ISO-2022-JP through ICU only; without it a Japanese page
# could not be read. ICU's cross build needs a build for this machine first, for its tools.
icu_src=$(ls -d "$src"/icu-*/ 2>/dev/null | head -n1)
if [ ! -f "$prefix/.complete" ] && [ ! -f "$prefix/.icu-complete" ]; then
    stage "ICU for MinGW (a build for this machine, then the cross build)"
    rm -rf "$cache/build-icu-host" "$cache/build-icu"
    mkdir -p "$cache/build-icu-host" "$cache/build-icu"
    (cd "$cache/build-icu-host" && "$icu_src/source/configure" --disable-tests --disable-samples \
         --disable-extras >/dev/null && make -j"$jobs" >/dev/null)
    (cd "$cache/build-icu" && "$icu_src/source/configure" --host=x86_64-w64-mingw32 \
         --with-cross-build="$cache/build-icu-host" --prefix="$prefix" --disable-tests --disable-samples \
         --disable-extras CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix >/dev/null &&
     make -j"$jobs" >/dev/null && make install >/dev/null)
    touch "$prefix/.icu-complete"
    stage_done
fi

# --- Qt Base for MinGW ------------------------------------------------------------------------
if [ ! -f "$prefix/.complete" ]; then
    stage "Qt Base $host_qt_version for MinGW (configure, build, install; tens of minutes)"
    qt_build=$cache/build-qtbase
    mkdir -p "$qt_build"
    # Debian drops the tablet header (wintab) from its source, hence no tablet events; Sorvane
    # has no use for them. OpenGL stays on: the Windows platform plugin of 6.4 needs it to build.
    cmake -S "$qtbase_src" -B "$qt_build" -G Ninja -U 'ICU_*' \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=ON -DFEATURE_vulkan=OFF \
        -DFEATURE_sql_sqlite=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
        -DFEATURE_gif=ON -DFEATURE_jpeg=ON -DFEATURE_png=ON \
        -DFEATURE_icu=ON -DICU_ROOT="$prefix"
    cmake --build "$qt_build" --parallel "$jobs"
    cmake --install "$qt_build"
    stage_done
fi

# --- Japanese translations --------------------------------------------------------------------
if [ ! -f "$prefix/.complete" ]; then
    stage "Qt's Japanese translations"
    mkdir -p "$prefix/translations"
    if [ -n "$translations_src" ] && [ -f "$translations_src/translations/qtbase_ja.ts" ]; then
        lrelease=/usr/lib/qt6/bin/lrelease
        [ -x "$lrelease" ] || lrelease=$(command -v lrelease)
        "$lrelease" "$translations_src/translations/qtbase_ja.ts" -qm "$prefix/translations/qtbase_ja.qm"
    else
        deb_dir=$cache/qt6-translations-l10n
        if [ ! -f "$deb_dir/usr/share/qt6/translations/qtbase_ja.qm" ]; then
            mkdir -p "$deb_dir"
            (cd "$cache" && apt-get download "qt6-translations-l10n=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools | sed 's/+dfsg-.*/-1/')" ||
                 apt-get download qt6-translations-l10n)
            dpkg-deb -x "$(ls -t "$cache"/qt6-translations-l10n_*.deb | head -n1)" "$deb_dir"
        fi
        cp "$deb_dir/usr/share/qt6/translations/qtbase_ja.qm" "$prefix/translations/"
    fi
    date -u +%FT%TZ > "$prefix/.complete"
    stage_done
fi
[ "$qt_only" -eq 1 ] && exit 0

# --- Sorvane for Windows ----------------------------------------------------------------------
stage "Sorvane for Windows"
cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DSORVANE_WERROR=ON \
    -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DZLIB_USE_STATIC_LIBS=ON
cmake --build "$build_dir"
stage_done

# --- The zip ----------------------------------------------------------------------------------
stage "sorvane-VERSION-windows-x64.zip"
version=$(sed -n 's/^project(Sorvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=sorvane-$version-windows-x64
package=$build_dir/package/$name
rm -rf "$build_dir/package"
mkdir -p "$package/platforms" "$package/styles" "$package/translations"
cp "$build_dir/bin/sorvane.exe" "$build_dir/bin/sorvane-cli.exe" "$root/resources/Sorvane.txt" \
   "$root/resources/Sorvane.hlp" "$package/"
cp "$prefix/plugins/platforms/qwindows.dll" "$package/platforms/"
cp "$prefix/plugins/styles/"*.dll "$package/styles/" 2>/dev/null || true
cp "$prefix/translations/qtbase_ja.qm" "$package/translations/"
# Qt finds its plugins beside the program; its translations through this file.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' > "$package/qt.conf"

# Every DLL the programs and plugins import that is not the system's: Qt's and MinGW's runtime.
icu_major=$(sed -n 's/^#define U_ICU_VERSION_MAJOR_NUM \([0-9]*\)/\1/p' "$prefix/include/unicode/uvernum.h")
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
dll_dirs=("$prefix/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib)
declare -A copied=()
queue=("$package"/*.exe "$package"/platforms/*.dll "$package"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [ -n "${copied[$key]:-}" ] && continue
        for dir in "${dll_dirs[@]}"; do
            found=$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit 2>/dev/null)
            if [ -n "$found" ]; then
                cp "$found" "$package/"
                copied[$key]=1
                queue+=("$package/$(basename "$found")")
                break
            fi
        done
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
for runtime in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
               "icuuc$icu_major.dll" "icuin$icu_major.dll" "icudt$icu_major.dll"; do
    [ -f "$package/$runtime" ] || { echo "missing from the package: $runtime" >&2; exit 1; }
done
x86_64-w64-mingw32-strip --strip-unneeded "$package"/*.exe "$package"/*.dll "$package"/*/*.dll
(cd "$build_dir/package" && rm -f "../$name.zip" && zip -qr "../$name.zip" "$name")
echo "$build_dir/$name.zip: $(du -h "$build_dir/$name.zip" | cut -f1), $(cd "$package" && find . -type f | wc -l) files"
stage_done
