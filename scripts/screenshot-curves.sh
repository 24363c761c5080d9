#!/usr/bin/env bash
# Takes the screenshot of the window "Messkurve" for the README: under Xvfb
# with a window manager, the detector bar is swept from 20.7 to 80.7 degrees
# in steps of 1 degree at 54 V (the recorded polar series), then the whole
# curve is computed and the time-averaged curve switched on.
#   scripts/screenshot-curves.sh OUT_DIR [PROGRAM]
# Writes OUT_DIR/curve-window.png. The clicks in the curve window assume its
# first size, 900 x 640.
set -euo pipefail
out=${1:?usage: scripts/screenshot-curves.sh OUT_DIR [PROGRAM]}
program=${2:-build/elektronenbeugung}
mkdir -p "$out"

source "$(dirname "$0")/x-session.sh"
main=$(find_window "Elektronenbeugung am Nickel")
sleep 1.5

# "Zur Simulation", then the detector bar's right arrow (which gives it the
# focus), then Page Up and Page Down in steps of 1 degree.
xdotool mousemove --window "$main" 508 679 click 1
sleep 0.5
xdotool mousemove --window "$main" 791 42 click 1
sleep 0.3
for _ in $(seq 31); do xdotool key Prior; sleep 0.03; done
for _ in $(seq 60); do xdotool key Next; sleep 0.03; done
sleep 0.3

xdotool key F2
curves=$(find_window "Messkurve")
sleep 1
xdotool mousemove --window "$curves" 50 20 click 1  # "Kurve berechnen"
sleep 8
xdotool mousemove --window "$curves" 608 20 click 1  # "zeitlich gemittelt"
sleep 1
import -window "$curves" "$out/curve-window.png"
xdotool key --window "$main" alt+F4
wait $app
