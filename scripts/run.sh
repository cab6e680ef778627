#!/usr/bin/env bash
# Builds Sorvane and starts the program. On a fresh Debian machine it first installs what the
# build needs (as root), or says which command to run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
exec build/bin/sorvane "$@"
