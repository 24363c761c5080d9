#!/usr/bin/env bash
# Runs a program on a private Xvfb display with the openbox window manager.
# Xvfb picks a free display number itself and reports it once it accepts
# connections, so no display number can collide with a stale one. Without
# the tools it skips (status 77), see needed-tools.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/needed-tools.sh"
need_x11
end_if_missing "$1"

xvfb="" wm="" work=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
    return 0
}
trap cleanup EXIT
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
number=""
read -r -t 60 number <"$work/display" || true
if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=:$number QT_QPA_PLATFORM=xcb

# openbox announces itself on the root window once it manages windows.
openbox >/dev/null 2>&1 &
wm=$!
deadline=$((SECONDS + 60))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "openbox did not start" >&2
        exit 1
    fi
    sleep 0.05
done
"$@"
