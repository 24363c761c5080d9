#!/usr/bin/env bash
# Draws the polar diagram shown in the README: the detector intensity of the
# surface lattice at normal incidence, against the detector angle, for five
# voltages around 54 V, where the first-order maximum wanders from about 59
# degrees (44 V) to about 45 degrees (64 V).
#
#   scripts/make-plot-example.sh                  uses build/beugung, builds it if missing
#   BEUGUNG=path/to/beugung scripts/make-plot-example.sh
set -euo pipefail
cd "$(dirname "$0")/.."

beugung="${BEUGUNG:-build/beugung}"
if [ ! -x "$beugung" ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j"$(nproc)" --target beugung
fi

mkdir -p docs
"$beugung" --scan detector --voltage 44,48,54,60,64 --plot docs/polar-diagram.png
echo "docs/polar-diagram.png"
