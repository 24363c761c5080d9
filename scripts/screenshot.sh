#!/usr/bin/env bash
# Takes screenshots of the program as a user sees it: a real window under
# Xvfb with a window manager, 1280 x 1024.
#   [SCREEN=WxH] [QT_SCALE_FACTOR=F] scripts/screenshot.sh OUT_DIR [PROGRAM]
# Writes OUT_DIR/info.png (the info page at start) and OUT_DIR/simulation.png
# (after "Zur Simulation").
set -euo pipefail
out=${1:?usage: scripts/screenshot.sh OUT_DIR [PROGRAM]}
program=${2:-build/elektronenbeugung}
mkdir -p "$out"

source "$(dirname "$0")/x-session.sh"
window=$(find_window "Elektronenbeugung am Nickel")
sleep 1.5
import -window root "$out/info.png"

# "Zur Simulation": the button in the middle below the info page.
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=${QT_SCALE_FACTOR:-1}
xdotool mousemove --window "$window" "$(echo "(4 + 424 + 80) * $scale / 1" | bc)" "$(echo "(4 + 664 + 11) * $scale / 1" | bc)" click 1
sleep 1
import -window root "$out/simulation.png"
xdotool key --window "$window" alt+F4
wait $app
