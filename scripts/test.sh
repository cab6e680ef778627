#!/usr/bin/env bash
# Builds Sorvane and runs every test. On a fresh Debian machine it first installs what the build
# needs (as root), or says which command to run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANE_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure
