#!/usr/bin/env bash
# Takes the screenshot of the window "Messkurve" for the README: under Xvfb
# with a window manager, the classic task of 1927: at a detector angle of
# 50.7 degrees the voltage bar is stepped with the arrow keys from 54 V down
# to 30 V and up to 80 V (the recorded series); in "Messkurve" the table is
# shown (Alt+T) and the cursor put on the maximum with the arrow keys.
#   scripts/screenshot-curves.sh OUT_DIR [PROGRAM]
# Writes OUT_DIR/curve-window.png.
set -euo pipefail
out=${1:?usage: scripts/screenshot-curves.sh OUT_DIR [PROGRAM]}
program=${2:-build/elektronenbeugung}
mkdir -p "$out"

source "$(dirname "$0")/x-session.sh"
main=$(find_window "Elektronenbeugung am Nickel")
sleep 1.5

# "Zur Simulation", then the voltage bar's left arrow (which gives it the
# focus and steps to 53 V), then the arrow keys.
xdotool mousemove --window "$main" 508 679 click 1
sleep 0.5
xdotool mousemove --window "$main" 34 645 click 1
sleep 0.3
for _ in $(seq 23); do xdotool key Left; sleep 0.03; done
for _ in $(seq 50); do xdotool key Right; sleep 0.03; done
sleep 0.3

xdotool key F2
curves=$(find_window "Messkurve")
sleep 1
xdotool key alt+t  # "Tabelle"
sleep 0.5
# A click into the diagram gives it the focus; Home and 24 steps right
# bring the cursor from 30 V to 54 V.
xdotool mousemove --window "$curves" 200 300 click 1
sleep 0.3
xdotool key Home
for _ in $(seq 24); do xdotool key Right; sleep 0.02; done
xdotool mousemove --window "$curves" 5 5
sleep 1
import -window "$curves" "$out/curve-window.png"
# The recorded series are not worth keeping: the program is simply ended.
kill $app
wait $app || true
