#!/usr/bin/env bash
# Builds Sorvane and runs every test. On a fresh Debian machine it first installs what the build
# needs (as root), or says which command to run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_WERROR=ON
cmake --build build
# The HTML rules the gallery pages are checked against (skipped by CTest when npm is absent).
if command -v npm >/dev/null 2>&1; then
    (cd tests/generate/validate && npm ci --no-audit --no-fund --loglevel=error)
else
    echo "npm is not installed: the gallery pages are not validated"
fi
ctest --test-dir build --output-on-failure
# The Debian package, unpacked and run; lintian, the desktop entry and the AppStream data checked.
./scripts/check_package.sh build

# With clang: both programs and the fuzz targets with the sanitizers, each target run for
# a short while from its seeds. Any crash, hang or broken property fails the script.
if command -v clang++ >/dev/null; then
    # About ten seconds each here; the same seed every time, so a failure is the same failure.
    declare -A runs=([fuzz_probe]=100000 [fuzz_rewrite_img_tags]=50000 [fuzz_page_encoding]=100000
                     [fuzz_settings_file]=15000)
    fuzzers=(fuzz_probe fuzz_rewrite_img_tags fuzz_page_encoding fuzz_settings_file)
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DSORVANE_WERROR=ON -DSORVANE_FUZZ=ON
    cmake --build build-fuzz --target sorvane sorvane-cli "${fuzzers[@]}"
    mkdir -p build-fuzz/artifacts
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    pids=()
    for fuzzer in "${fuzzers[@]}"; do
        seeds=tests/fuzz/seeds/${fuzzer#fuzz_}
        mkdir "$work/$fuzzer"
        options=(-seed=1 "-runs=${runs[$fuzzer]}" -max_total_time=30 -timeout=5
                 "-artifact_prefix=build-fuzz/artifacts/$fuzzer-")
        if [ -f "tests/fuzz/${fuzzer#fuzz_}.dict" ]; then
            options+=("-dict=tests/fuzz/${fuzzer#fuzz_}.dict")
        fi
        "build-fuzz/bin/$fuzzer" "${options[@]}" "$work/$fuzzer" "$seeds" >"$work/$fuzzer.log" 2>&1 &
        pids+=($!)
    done
    failed=0
    for i in "${!fuzzers[@]}"; do
        if ! wait "${pids[$i]}"; then
            echo "${fuzzers[$i]} failed; the input is kept in build-fuzz/artifacts:" >&2
            tail -n 40 "$work/${fuzzers[$i]}.log" >&2
            failed=1
        fi
    done
    [ "$failed" -eq 0 ]
fi

# The Windows build, tried under Wine, once its Qt has been built (scripts/build-windows.sh, which
# takes a while the first time and seconds after). SORVANE_WINE_SITE names a real site that both
# builds then rewrite, compared byte for byte.
if ls "$HOME"/.cache/sorvane-qt-mingw/qt-*-mingw-x64/.complete >/dev/null 2>&1; then
    scripts/build-windows.sh
    tests/windows/run_wine_tests.sh build-windows/package/sorvane-*-windows-x64 build/bin/sorvane-cli \
        ${SORVANE_WINE_SITE:+"$SORVANE_WINE_SITE"}
else
    echo "Windows tests under Wine skipped: no Qt for MinGW in ~/.cache/sorvane-qt-mingw; scripts/build-windows.sh builds it"
fi
