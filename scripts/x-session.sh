# Sourced by the screenshot scripts: a private X server (SCREEN, 1280x1024 by
# default) with openbox, the program started on it as $app, and find_window,
# which prints the id of the first window whose title matches its argument.
# Everything started here is stopped when the script exits.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${SCREEN:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" &
app=$!

find_window() {
    local found=""
    for _ in $(seq 100); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "no window \"$1\"" >&2; exit 1; }
    echo "$found"
}
