#!/usr/bin/env bash
# Builds the Debian package from a configured build folder (default: build), unpacks it into a
# temporary folder and runs what it holds: the command-line tool's version and a probe of a small
# GIF. The desktop entry, the AppStream metadata and lintian must find no error, and no binary may
# carry a RUNPATH.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package" >"$build/cpack.log" \
    || { cat "$build/cpack.log" >&2; exit 1; }
debs=("$build"/package/sorvane_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no single sorvane_*_amd64.deb in $build/package" >&2; exit 1; }
deb=${debs[0]}
echo "Package: $deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg -x "$deb" "$unpacked"

version=$(sed -n 's/^project(Sorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
"$unpacked/usr/bin/sorvane-cli" --version | head -n1 | grep -qx "sorvane-cli $version" \
    || { echo "the unpacked sorvane-cli does not say its version $version" >&2; exit 1; }
# A GIF's header: its logical screen is 32 x 16.
printf 'GIF89a\x20\x00\x10\x00\x00\x00\x00\x3b' >"$unpacked/tiny.gif"
[ "$("$unpacked/usr/bin/sorvane-cli" probe "$unpacked/tiny.gif")" = "$(printf 'GIF\t32\t16\t%s' "$unpacked/tiny.gif")" ] \
    || { echo "the unpacked sorvane-cli does not probe a GIF" >&2; exit 1; }
for binary in "$unpacked"/usr/lib/sorvane/sorvane "$unpacked"/usr/lib/sorvane/sorvane-cli "$unpacked"/usr/lib/sorvane/libsorvane-cli.so; do
    if readelf -d "$binary" | grep -Eq 'RPATH|RUNPATH'; then
        echo "$binary carries a run path" >&2
        exit 1
    fi
done

desktop-file-validate "$unpacked/usr/share/applications/sorvane.desktop"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
# Errors fail; warnings (no manual page yet) are shown.
lintian --fail-on error "$deb"
echo "Package checked: $(basename "$deb")"
