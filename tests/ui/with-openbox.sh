#!/bin/sh
# with-openbox.sh PROGRAM [ARGS...]: runs PROGRAM on its own X server (Xvfb, on a free display)
# under the openbox window manager, with Qt's X11 platform. Exits 77 (a skip for CTest), saying
# why, when Xvfb, openbox, xprop or xdotool are missing.
for tool in Xvfb openbox xprop xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (see scripts/packages.sh)" >&2
        exit 77
    fi
done

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
openbox_pid=
cleanup() {
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT INT TERM

export DISPLAY=":$display"
tries=0
until xprop -root >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "SKIP: Xvfb did not start on :$display" >&2
        exit 77
    fi
    sleep 0.1
done
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "SKIP: openbox did not start on :$display" >&2
        exit 77
    fi
    sleep 0.1
done

QT_QPA_PLATFORM=xcb "$@"
