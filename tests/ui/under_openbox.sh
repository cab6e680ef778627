#!/usr/bin/env bash
# Runs a program on a real X server (xvfb-run) with openbox managing its windows, as on a
# desktop: usage under_openbox.sh PROGRAM [ARGS...]
set -euo pipefail
if [ -z "${SORVANE_UNDER_XVFB:-}" ]; then
    exec env SORVANE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
"$@"
